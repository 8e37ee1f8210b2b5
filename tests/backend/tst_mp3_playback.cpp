// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The sound back-end against the test environment's PulseAudio null sink: what it plays is
// recorded from the sink's monitor and measured.

#include "null_sink_recording.h"
#include "platform/playback/mp3_playback.h"
#include "test_environment.h"
#include "warning_log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>

#include <QTest>
#include <QThread>
#include <QTimer>

#include <memory>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>

namespace {

// Tells whether anything opened the file at a path while it watched (inotify).
class OpenWatch {
public:
    explicit OpenWatch(const QString &path)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (m_fd >= 0)
            m_watching =
                ::inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN) >= 0;
    }
    ~OpenWatch() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Q_DISABLE_COPY_MOVE(OpenWatch)

    // False also for a path that was not there to watch.
    bool opened() const {
        alignas(inotify_event) char events[4096];
        return m_watching && ::read(m_fd, events, sizeof events) > 0;
    }

private:
    int m_fd;
    bool m_watching = false;
};

// The ticks of a matching second come within a second of real time of its first tick.
constexpr int ticksOfASecondMs = 950;

// Calls `request` on every 10 ms tick for `ms`, as the program's callers do through a matching
// second. Returns the longest time between two ticks.
template <typename Request> qint64 onEveryTick(int ms, Request request) {
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    QElapsedTimer since;
    qint64 longestGap = 0;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, since.restart());
        request();
    });
    since.start();
    request();
    ticks.start(10);
    QTest::qWait(ms);
    return std::max(longestGap, since.elapsed());
}

QString describe(const std::optional<NullSinkRecording::Span> &span, double fromMs) {
    if (!span)
        return QStringLiteral("silence");
    return QStringLiteral("sound from %1 ms to %2 ms")
        .arg(span->startMs - fromMs, 0, 'f', 0)
        .arg(span->endMs - fromMs, 0, 'f', 0);
}

} // namespace

class TestMp3Playback : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void playsTheFileCountTimesWithoutGaps_data();
    void playsTheFileCountTimesWithoutGaps();
    void repeatedRequestsMakeOneSound_data();
    void repeatedRequestsMakeOneSound();
    void laterRequestsForTheSoundingFile_data();
    void laterRequestsForTheSoundingFile();
    void anotherFileReplacesTheSound();
    void stopSilencesAtOnce_data();
    void stopSilencesAtOnce();
    void junkEndsThePassNotTheSound_data();
    void junkEndsThePassNotTheSound();
    void endedRightAfterAStop_data();
    void endedRightAfterAStop();
    void requestsAfterAStop_data();
    void requestsAfterAStop();
    void nothingStaysAwakeAfterASound();
    void badFilesWarnOnceAndMakeNoNoise_data();
    void badFilesWarnOnceAndMakeNoNoise();
    void soundServerTrouble_data();
    void soundServerTrouble();
    void theEnvironmentsServerComesBack_data();
    void theEnvironmentsServerComesBack();
    void streamCarriesTheAnnouncedId_data();
    void streamCarriesTheAnnouncedId();

private:
    QString fixture(const QString &name) const { return m_files.filePath(name); }
    bool makeMp3(const QString &name, const QStringList &inputArguments);
    bool makeAudio(const QString &name, const QStringList &arguments);
    static bool writeWithInfoFrames(QByteArray mp3, const QString &path, quint32 frames);
    double now() const { return double(m_clock.nsecsElapsed()) / 1e6; }
    // Records `recording` while `scene` makes its requests and waits for their sound; `scene` is
    // given the time it starts at. False when the recording could not start.
    template <typename Scene> bool recordWhile(NullSinkRecording &recording, Scene scene);
    // Checks that the two-tone file sounded pass after pass from `span`'s start, uninterrupted:
    // a restart would put 440 Hz where 880 Hz belongs.
    void verifyPassesInStep(const NullSinkRecording &recording,
                            const NullSinkRecording::Span &span);
    QStringList ourStreams() const;
    // All that the sound server says of our streams.
    QString ourStreamsInFull() const;
    // The sound server's description of each of our streams, from its number on.
    static QStringList ourStreamDescriptions();
    bool startPrivateServer(QProcess &server) const;
    QString privateServer() const { return QStringLiteral("unix:") + fixture("private-server"); }

    QTemporaryDir m_files;
    QElapsedTimer m_clock;
    std::unique_ptr<platform::playback::Mp3Playback> m_sound;
    std::unique_ptr<WarningLog> m_warnings;
    // What the back-end reported it could not play, in the user's words.
    QStringList m_failures;
    QByteArray m_pulseServer;
};

void TestMp3Playback::initTestCase() {
    REQUIRE_TEST_BUSES();
    QVERIFY(m_files.isValid());
    m_clock.start();
    m_pulseServer = qgetenv("PULSE_SERVER");
    const auto sine = [](int hz, double seconds) {
        return QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                           QStringLiteral("sine=frequency=%1:duration=%2").arg(hz).arg(seconds)};
    };
    const QList<QPair<QString, QStringList>> mp3s = {
        {QStringLiteral("tone.mp3"), sine(440, 1)}, // 44.1 kHz mono
        {QStringLiteral("short.mp3"), sine(440, 0.3)},
        {QStringLiteral("stereo48.mp3"), sine(880, 1) + QStringList{"-ar", "48000", "-ac", "2"}},
        {QStringLiteral("mono22.mp3"), sine(660, 1) + QStringList{"-ar", "22050"}},
        {QStringLiteral("three-seconds.mp3"), sine(440, 3)},
        // Half a second of 440 Hz, then half a second of 880 Hz: shows where in its pass a sound
        // is.
        {QStringLiteral("two-tone.mp3"),
         sine(440, 0.5) + sine(880, 0.5) +
             QStringList{"-filter_complex", "[0:a][1:a]concat=n=2:v=0:a=1"}},
    };
    for (const auto &[name, inputArguments] : mp3s) {
        const bool made = makeMp3(name, inputArguments);
        QVERIFY2(made, qPrintable(name));
    }

    const bool oddNameCopied =
        QFile::copy(fixture("tone.mp3"), fixture("a b 中文 #1 %20 ?x 'q' \"dq\".mp3"));
    QVERIFY(oddNameCopied);
    QFile empty(fixture("empty.mp3"));
    const bool emptyOpened = empty.open(QIODevice::WriteOnly);
    QVERIFY(emptyOpened);
    empty.close();
    QFile text(fixture("text.mp3"));
    const bool textOpened = text.open(QIODevice::WriteOnly);
    QVERIFY(textOpened);
    text.write("This is a text file, whatever its name says.\n");
    text.close();
    QFile tone(fixture("tone.mp3"));
    const bool toneOpened = tone.open(QIODevice::ReadOnly);
    QVERIFY(toneOpened);
    const QByteArray toneBytes = tone.readAll();
    QFile truncated(fixture("truncated.mp3"));
    const bool truncatedOpened = truncated.open(QIODevice::WriteOnly);
    QVERIFY(truncatedOpened);
    truncated.write(toneBytes.left(toneBytes.size() * 3 / 10));
    truncated.close();
    // A padded or badly cut file: the whole sound, then 100 KiB of zeros.
    QFile padded(fixture("padded.mp3"));
    const bool paddedOpened = padded.open(QIODevice::WriteOnly);
    QVERIFY(paddedOpened);
    padded.write(toneBytes + QByteArray(qsizetype{100} * 1024, '\0'));
    padded.close();
    // A long tail of zeros (1 MiB), junk no decoder can take for sound (16 MiB of text), and a
    // gibibyte of zeros after 3 s of sound, the last made sparse: nothing is written for it.
    QFile zeroTail(fixture("zero-tail.mp3"));
    const bool zeroTailOpened = zeroTail.open(QIODevice::WriteOnly);
    QVERIFY(zeroTailOpened);
    zeroTail.write(toneBytes + QByteArray(qsizetype{1} << 20, '\0'));
    zeroTail.close();
    QFile junkRun(fixture("junk-run.mp3"));
    const bool junkRunOpened = junkRun.open(QIODevice::WriteOnly);
    QVERIFY(junkRunOpened);
    junkRun.write(toneBytes);
    const QByteArray junk = QByteArray("not sound ").repeated(qsizetype{100} * 1024);
    for (int i = 0; i < 16; ++i)
        junkRun.write(junk);
    junkRun.write(toneBytes);
    junkRun.close();
    const bool sparseCopied = QFile::copy(fixture("three-seconds.mp3"), fixture("sparse.mp3"));
    QVERIFY(sparseCopied);
    QFile sparse(fixture("sparse.mp3"));
    const bool sparseMade = sparse.resize(sparse.size() + (qint64{1} << 30));
    QVERIFY(sparseMade);
    // Files of other kinds under an MP3's name: a program, and AAC audio.
    const bool programCopied =
        QFile::copy(QCoreApplication::applicationFilePath(), fixture("program.mp3"));
    QVERIFY(programCopied);
    const bool aacMade =
        makeAudio("aac.mp3", sine(440, 1) + QStringList{"-c:a", "aac", "-f", "adts"});
    QVERIFY(aacMade);
    // An Info tag that claims no frames, and one that claims a day of them.
    for (const auto &[name, frames] :
         {std::pair{"info-zero.mp3", 0U}, std::pair{"info-huge.mp3", 0x7fff0000U}}) {
        const bool patched = writeWithInfoFrames(toneBytes, fixture(name), frames);
        QVERIFY2(patched, name);
    }
    const bool unreadableCopied = QFile::copy(fixture("tone.mp3"), fixture("unreadable.mp3"));
    QVERIFY(unreadableCopied);
    const bool madeUnreadable =
        ::chmod(QFile::encodeName(fixture("unreadable.mp3")).constData(), 0) == 0;
    QVERIFY(madeUnreadable);
    const bool madeFolder = QDir(m_files.path()).mkdir("folder.mp3");
    QVERIFY(madeFolder);
    const bool madePipe = ::mkfifo(QFile::encodeName(fixture("pipe.mp3")).constData(), 0644) == 0;
    QVERIFY(madePipe);
    // A device of its own, the same as /dev/null, where the machine lets the test make one.
    ::mknod(QFile::encodeName(fixture("device.mp3")).constData(), S_IFCHR | 0644, makedev(1, 3));
}

bool TestMp3Playback::makeMp3(const QString &name, const QStringList &inputArguments) {
    return makeAudio(name, inputArguments + QStringList{"-c:a", "libmp3lame", "-b:a", "128k"});
}

bool TestMp3Playback::writeWithInfoFrames(QByteArray mp3, const QString &path, quint32 frames) {
    qsizetype tag = mp3.indexOf("Info");
    if (tag < 0)
        tag = mp3.indexOf("Xing");
    // The frame count follows the flags, whose lowest bit says it is there.
    if (tag < 0 || (mp3.at(tag + 7) & 1) == 0)
        return false;
    for (int i = 0; i < 4; ++i)
        mp3[tag + 8 + i] = char((frames >> (24 - 8 * i)) & 0xff);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(mp3) == mp3.size();
}

bool TestMp3Playback::makeAudio(const QString &name, const QStringList &arguments) {
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), QStringList{"-nostdin", "-loglevel", "error", "-y"} +
                                               arguments + QStringList{fixture(name)});
    if (ffmpeg.waitForFinished(60'000) && ffmpeg.exitStatus() == QProcess::NormalExit &&
        ffmpeg.exitCode() == 0)
        return true;
    qWarning("ffmpeg: %s %s", qPrintable(ffmpeg.errorString()),
             ffmpeg.readAllStandardError().constData());
    return false;
}

void TestMp3Playback::init() {
    m_warnings = std::make_unique<WarningLog>();
    m_failures.clear();
    m_sound = std::make_unique<platform::playback::Mp3Playback>();
    m_sound->setFailureReport([this](const QString &reason) { m_failures.append(reason); });
}

void TestMp3Playback::cleanup() {
    m_sound.reset();
    m_warnings.reset();
    qputenv("PULSE_SERVER", m_pulseServer);
}

template <typename Scene>
bool TestMp3Playback::recordWhile(NullSinkRecording &recording, Scene scene) {
    if (!recording.start())
        return false;
    scene(now());
    recording.finish();
    return true;
}

void TestMp3Playback::playsTheFileCountTimesWithoutGaps_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("seconds");
    // Passes that kept the encoder's padding would leave gaps of 20 to 70 ms between them; a
    // file whose Info tag is wrong has no trustworthy account of its padding.
    QTest::addColumn<double>("longestGapMs");
    QTest::newRow("once") << "tone.mp3" << platform::Sound::once << 1.0 << 20.0;
    QTest::newRow("three times") << "tone.mp3" << 3 << 3.0 << 20.0;
    QTest::newRow("48 kHz stereo, twice") << "stereo48.mp3" << 2 << 2.0 << 20.0;
    QTest::newRow("22.05 kHz mono, twice") << "mono22.mp3" << 2 << 2.0 << 20.0;
    QTest::newRow("path with spaces, Chinese, #, %, ? and quotes")
        << "a b 中文 #1 %20 ?x 'q' \"dq\".mp3" << platform::Sound::once << 1.0 << 20.0;
    QTest::newRow("valid MP3 then zero padding, count 3") << "padded.mp3" << 3 << 3.0 << 20.0;
    // Read at disk speed: no second of silence between the passes.
    QTest::newRow("valid MP3 then 1 MiB of zeros, count 3") << "zero-tail.mp3" << 3 << 3.0 << 20.0;
    // No false "cut short".
    QTest::newRow("an Info tag that claims no frames") << "info-zero.mp3" << 2 << 2.0 << 80.0;
    QTest::newRow("an Info tag that claims a day of frames") << "info-huge.mp3" << 2 << 2.0 << 80.0;
}

void TestMp3Playback::playsTheFileCountTimesWithoutGaps() {
    QFETCH(QString, file);
    QFETCH(int, count);
    QFETCH(double, seconds);
    QFETCH(double, longestGapMs);
    NullSinkRecording recording(m_clock);
    double requestMs = 0;
    const bool recorded = recordWhile(recording, [&](double startMs) {
        requestMs = startMs;
        m_sound->play(count, fixture(file));
        QTest::qWait(int(seconds * 1000) + 800);
    });
    QVERIFY2(recorded, "the recording did not start");

    const auto span = recording.sounding();
    QVERIFY2(span, "nothing was heard");
    const double startedBy = span->startMs + recording.renderAheadMs() - requestMs;
    qInfo("started %.0f to %.0f ms after the request; sounded %.0f ms; longest silence inside "
          "%.0f ms",
          span->startMs - requestMs, startedBy, span->lengthMs(),
          recording.longestSilenceMs(*span));
    QVERIFY2(qAbs(span->lengthMs() - seconds * 1000) <= 100, qPrintable(describe(span, requestMs)));
    QVERIFY2(recording.longestSilenceMs(*span) < longestGapMs,
             qPrintable(describe(span, requestMs)));
    // Generous: the target of 150 ms is measured above, not held to on a loaded machine.
    QVERIFY2(startedBy < 500, qPrintable(describe(span, requestMs)));
    QVERIFY2(WarningLog::soFar().isEmpty(), qPrintable(WarningLog::soFar().join('\n')));
    // A finished sound leaves no stream at the sound server.
    QTRY_COMPARE(ourStreams(), QStringList());
}

void TestMp3Playback::repeatedRequestsMakeOneSound_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("seconds");
    // A chime shorter than its second: over by the time most of the requests come.
    QTest::newRow("0.3 s chime") << "short.mp3" << platform::Sound::once << 0.3;
    // An alarm, stopped after the second of its requests and more.
    QTest::newRow("alarm") << "two-tone.mp3" << 100 << 2.5;
}

void TestMp3Playback::repeatedRequestsMakeOneSound() {
    QFETCH(QString, file);
    QFETCH(int, count);
    QFETCH(double, seconds);
    NullSinkRecording recording(m_clock);
    double requestMs = 0;
    const bool recorded = recordWhile(recording, [&](double startMs) {
        requestMs = startMs;
        onEveryTick(ticksOfASecondMs, [&] { m_sound->play(count, fixture(file)); });
        if (count > 1) {
            QTest::qWait(int(requestMs + seconds * 1000 - now()));
            m_sound->stop();
        }
        QTest::qWait(int(requestMs + seconds * 1000 + 800 - now()));
    });
    QVERIFY2(recorded, "the recording did not start");

    const auto span = recording.sounding();
    QVERIFY2(span, "nothing was heard");
    QVERIFY2(qAbs(span->lengthMs() - seconds * 1000) <= 150, qPrintable(describe(span, requestMs)));
    const double loudest = recording.loudestRms(*span);
    QVERIFY2(loudest < 1.25 * NullSinkRecording::toneRms,
             qPrintable(QStringLiteral("louder than one sound: RMS %1").arg(loudest)));
    if (count > 1)
        verifyPassesInStep(recording, *span);
}

void TestMp3Playback::laterRequestsForTheSoundingFile_data() {
    QTest::addColumn<int>("firstCount");
    QTest::addColumn<int>("laterCount");
    QTest::addColumn<int>("laterAfterMs");
    QTest::addColumn<int>("stopAfterMs");
    QTest::addColumn<double>("seconds");
    QTest::newRow("an alarm takes over a chime of the same file")
        << platform::Sound::once << 100 << 300 << 2500 << 2.5;
    QTest::newRow("a chime during an alarm of the same file is ignored")
        << 100 << platform::Sound::once << 1300 << 2500 << 2.5;
    // In its second pass of three, two are left: the one under way counts.
    QTest::newRow("a count no larger than what is left is ignored")
        << 3 << 2 << 1300 << 3600 << 3.0;
    QTest::newRow("a count larger than what is left adds passes") << 2 << 2 << 1300 << 3600 << 3.0;
}

void TestMp3Playback::laterRequestsForTheSoundingFile() {
    QFETCH(int, firstCount);
    QFETCH(int, laterCount);
    QFETCH(int, laterAfterMs);
    QFETCH(int, stopAfterMs);
    QFETCH(double, seconds);
    const QString file = fixture("two-tone.mp3");
    NullSinkRecording recording(m_clock);
    double requestMs = 0;
    const bool recorded = recordWhile(recording, [&](double startMs) {
        requestMs = startMs;
        m_sound->play(firstCount, file);
        QTest::qWait(laterAfterMs);
        onEveryTick(100, [&] { m_sound->play(laterCount, file); });
        QTest::qWait(int(requestMs + stopAfterMs - now()));
        m_sound->stop();
        QTest::qWait(800);
    });
    QVERIFY2(recorded, "the recording did not start");

    const auto span = recording.sounding();
    QVERIFY2(span, "nothing was heard");
    QVERIFY2(qAbs(span->lengthMs() - seconds * 1000) <= 150, qPrintable(describe(span, requestMs)));
    verifyPassesInStep(recording, *span);
}

void TestMp3Playback::verifyPassesInStep(const NullSinkRecording &recording,
                                         const NullSinkRecording::Span &span) {
    for (double pass = span.startMs; pass + 1000 <= span.endMs + 50; pass += 1000) {
        const double low = recording.toneAmplitude(440, pass + 100, pass + 400);
        const double high = recording.toneAmplitude(880, pass + 600, pass + 900);
        QVERIFY2(low > 2000 && high > 2000,
                 qPrintable(QStringLiteral("pass from %1 ms: 440 Hz %2, 880 Hz %3")
                                .arg(pass - span.startMs)
                                .arg(low)
                                .arg(high)));
    }
}

void TestMp3Playback::anotherFileReplacesTheSound() {
    NullSinkRecording recording(m_clock);
    double firstMs = 0;
    double secondMs = 0;
    const bool recorded = recordWhile(recording, [&](double startMs) {
        firstMs = startMs;
        m_sound->play(100, fixture("tone.mp3"));
        QTest::qWait(600);
        secondMs = now();
        m_sound->play(100, fixture("stereo48.mp3")); // 880 Hz, and another sample format
        QTest::qWait(1000);
        m_sound->stop();
        QTest::qWait(300);
    });
    QVERIFY2(recorded, "the recording did not start");

    const auto span = recording.sounding();
    QVERIFY2(span, "nothing was heard");
    QVERIFY(recording.toneAmplitude(440, firstMs + 200, secondMs) > 2000);
    QVERIFY(recording.toneAmplitude(880, firstMs + 200, secondMs) < 200);
    // Within a block of the new request the first file is gone and the second is heard.
    double switchedMs = secondMs;
    while (switchedMs < secondMs + 1000 &&
           recording.toneAmplitude(880, switchedMs, switchedMs + 20) < 2000)
        switchedMs += 10;
    qInfo("the second file was heard %.0f to %.0f ms after its request", switchedMs - secondMs,
          switchedMs + recording.renderAheadMs() - secondMs);
    QVERIFY2(switchedMs + recording.renderAheadMs() - secondMs < 500,
             "the second file was not heard");
    QVERIFY(recording.toneAmplitude(440, switchedMs + 20, secondMs + 1000) < 200);
    QVERIFY(recording.toneAmplitude(880, switchedMs + 20, secondMs + 1000) > 2000);
}

void TestMp3Playback::stopSilencesAtOnce_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("stopAfterMs");
    QTest::newRow("an alarm") << "tone.mp3" << 1500;
    // Stopped, and the back-end ended, while the decoder goes through the junk ahead of what is
    // heard.
    QTest::newRow("1 GiB of zeros after 3 s of sound") << "sparse.mp3" << 1200;
    QTest::newRow("16 MiB of junk after 1 s of sound") << "junk-run.mp3" << 500;
}

void TestMp3Playback::stopSilencesAtOnce() {
    QFETCH(QString, file);
    QFETCH(int, stopAfterMs);
    m_sound->stop(); // nothing plays: no effect
    NullSinkRecording recording(m_clock);
    double requestMs = 0;
    double stopMs = 0;
    qint64 stopCallMs = 0;
    qint64 endCallMs = 0;
    const bool recorded = recordWhile(recording, [&](double startMs) {
        requestMs = startMs;
        m_sound->play(100, fixture(file));
        QTest::qWait(stopAfterMs);
        stopMs = now();
        QElapsedTimer call;
        call.start();
        m_sound->stop();
        stopCallMs = call.restart();
        m_sound.reset(); // as at the program's end
        endCallMs = call.elapsed();
        QTest::qWait(700);
    });
    QVERIFY2(recorded, "the recording did not start");

    const auto span = recording.sounding();
    QVERIFY2(span, "nothing was heard");
    const double silentBy = span->endMs + recording.renderAheadMs() - stopMs;
    qInfo("silent %.0f to %.0f ms after stop()", span->endMs - stopMs, silentBy);
    QVERIFY2(span->startMs - requestMs < 500, qPrintable(describe(span, requestMs)));
    QVERIFY2(silentBy <= 100, qPrintable(describe(span, stopMs)));
    qInfo("stop() took %lld ms, ending the back-end %lld ms", stopCallMs, endCallMs);
    QVERIFY2(stopCallMs < 50, qPrintable(QString::number(stopCallMs)));
    QVERIFY2(endCallMs < 500, qPrintable(QString::number(endCallMs)));
}

void TestMp3Playback::junkEndsThePassNotTheSound_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<double>("passSeconds");
    QTest::newRow("1 GiB of zeros after 3 s of sound") << "sparse.mp3" << 3.0;
    QTest::newRow("16 MiB of junk after 1 s of sound") << "junk-run.mp3" << 1.0;
}

// Junk that goes on for mebibytes ends the pass it is in, with a warning, and the next pass plays.
void TestMp3Playback::junkEndsThePassNotTheSound() {
    QFETCH(QString, file);
    QFETCH(double, passSeconds);
    NullSinkRecording recording(m_clock);
    double requestMs = 0;
    qint64 longestGap = 0;
    const bool recorded = recordWhile(recording, [&](double startMs) {
        requestMs = startMs;
        longestGap = onEveryTick(ticksOfASecondMs, [&] { m_sound->play(2, fixture(file)); });
        QTest::qWait(int(requestMs + 2 * passSeconds * 1000 + 800 - now()));
    });
    QVERIFY2(recorded, "the recording did not start");

    QVERIFY2(longestGap < 200, qPrintable(QString::number(longestGap)));
    const auto span = recording.sounding();
    QVERIFY2(span, "nothing was heard");
    qInfo("sounded %.0f ms; longest silence inside %.0f ms", span->lengthMs(),
          recording.longestSilenceMs(*span));
    QVERIFY2(qAbs(span->lengthMs() - 2 * passSeconds * 1000) <= 200,
             qPrintable(describe(span, requestMs)));
    QVERIFY2(recording.longestSilenceMs(*span) < 150, qPrintable(describe(span, requestMs)));
    QCOMPARE(WarningLog::soFar().size(), 1);
    QVERIFY2(WarningLog::soFar().at(0).contains(QStringLiteral("no sound in the 4.0 MiB after it")),
             qPrintable(WarningLog::soFar().at(0)));
}

void TestMp3Playback::endedRightAfterAStop_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("an alarm") << "tone.mp3";
    // The player's thread is busiest here, going through the junk ahead of what is heard.
    QTest::newRow("1 GiB of zeros after 3 s of sound") << "sparse.mp3";
    QTest::newRow("16 MiB of junk after 1 s of sound") << "junk-run.mp3";
}

// The program's end right after 关闭: the stop is still on its way to the player's thread, or
// running there, while the back-end goes. Many times over, since it is a matter of timing.
void TestMp3Playback::endedRightAfterAStop() {
    QFETCH(QString, file);
    for (int round = 0; round < 40; ++round) {
        m_sound->play(100, fixture(file));
        QTest::qWait(round % 5 * 10);
        m_sound->stop();
        m_sound = std::make_unique<platform::playback::Mp3Playback>();
    }
}

void TestMp3Playback::requestsAfterAStop_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("soundsAgain");
    // 关闭 then 启动 again inside the set second, or the clock set back into it.
    QTest::newRow("an alarm set again in its second") << 100 << true;
    QTest::newRow("a chime silenced in its second") << int(platform::Sound::once) << false;
}

// Requests made on every tick, a stop, and the same requests again, all within one second.
void TestMp3Playback::requestsAfterAStop() {
    QFETCH(int, count);
    QFETCH(bool, soundsAgain);
    const QString file = fixture("tone.mp3");
    NullSinkRecording recording(m_clock);
    double againMs = 0;
    const bool recorded = recordWhile(recording, [&](double) {
        onEveryTick(300, [&] { m_sound->play(count, file); });
        m_sound->stop();
        QTest::qWait(200);
        againMs = now();
        onEveryTick(300, [&] { m_sound->play(count, file); });
        QTest::qWait(300);
        m_sound->stop();
        QTest::qWait(200);
    });
    QVERIFY2(recorded, "the recording did not start");
    const auto again = recording.sounding(againMs);
    QVERIFY2(bool(again) == soundsAgain, qPrintable(describe(again, againMs)));
}

void TestMp3Playback::nothingStaysAwakeAfterASound() {
    m_sound->play(platform::Sound::once, fixture("short.mp3"));
    QTest::qWait(1500);
    QCOMPARE(ourStreams(), QStringList());
    // Context switches of every thread but this one (which sleeps) over two seconds.
    const auto switches = [] {
        qint64 total = 0;
        const QString ownThread = QString::number(::getpid());
        for (const QString &task :
             QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (task == ownThread)
                continue;
            QFile status("/proc/self/task/" + task + "/status");
            if (!status.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray &line : status.readAll().split('\n'))
                if (line.contains("ctxt_switches:"))
                    total += line.split(':').value(1).trimmed().toLongLong();
        }
        return total;
    };
    const qint64 before = switches();
    QThread::msleep(2000);
    const qint64 wakeUps = switches() - before;
    qInfo("%lld wake-ups of the other threads in 2 s after the sound ended", wakeUps);
    QVERIFY2(wakeUps <= 1, qPrintable(QString::number(wakeUps)));
}

void TestMp3Playback::badFilesWarnOnceAndMakeNoNoise_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("failure"); // what the user is told; empty: it sounds
    QTest::addColumn<bool>("opened");
    const auto row = [](const char *name, const char *file, const char *reason, const char *failure,
                        bool opened) {
        QTest::newRow(name) << QString::fromUtf8(file) << QString::fromUtf8(reason)
                            << QString::fromUtf8(failure) << opened;
    };
    const char *const unreadable = "文件不存在或无法读取";
    const char *const notMp3 = "文件不是可以播放的 MP3";
    row("missing", "missing.mp3", "No such file or directory", unreadable, false);
    row("empty", "empty.mp3", "empty", notMp3, false);
    row("a text file named .mp3", "text.mp3", "no MPEG audio", notMp3, true);
    row("a program named .mp3", "program.mp3", "no MPEG audio", notMp3, true);
    row("AAC audio named .mp3", "aac.mp3", "no MPEG audio", notMp3, true);
    row("truncated: what is left of it plays", "truncated.mp3", "cut short", "", true);
    row("unreadable", "unreadable.mp3", "Permission denied", unreadable, false);
    row("a folder", "folder.mp3", "folder", unreadable, false);
    row("a named pipe: no waiting for a writer", "pipe.mp3", "not a regular file", unreadable,
        false);
    row("a device node as ringtone", "device.mp3", "not a regular file", unreadable, false);
}

void TestMp3Playback::badFilesWarnOnceAndMakeNoNoise() {
    QFETCH(QString, file);
    QFETCH(QString, reason);
    QFETCH(QString, failure);
    QFETCH(bool, opened);
    if (file == QLatin1String("unreadable.mp3") && ::geteuid() == 0)
        QSKIP("running as root, which reads any file whatever its permissions");
    const QString path = fixture(file);
    if (file == QLatin1String("device.mp3") && !QFileInfo::exists(path))
        QSKIP("this machine does not let the test make a device node");
    const OpenWatch watch(path);
    NullSinkRecording recording(m_clock);
    double requestMs = 0;
    qint64 longestGap = 0;
    const bool recorded = recordWhile(recording, [&](double startMs) {
        requestMs = startMs;
        longestGap = onEveryTick(ticksOfASecondMs, [&] { m_sound->play(100, path); });
        QTest::qWait(400);
        m_sound->stop();
    });
    QVERIFY2(recorded, "the recording did not start");

    QVERIFY2(longestGap < 200, qPrintable(QString::number(longestGap)));
    QTRY_COMPARE(WarningLog::soFar().size(), 1);
    QVERIFY2(WarningLog::soFar().at(0).contains(path) && WarningLog::soFar().at(0).contains(reason),
             qPrintable(WarningLog::soFar().at(0)));
    const auto span = recording.sounding(requestMs);
    QVERIFY2(bool(span) == failure.isEmpty(), qPrintable(describe(span, requestMs)));
    // Once for the second's requests.
    QCOMPARE(m_failures, failure.isEmpty() ? QStringList() : QStringList{failure});
    // Anything but a regular file is refused before it is opened.
    QCOMPARE(watch.opened(), opened);
    // Once a request, not once for good.
    m_sound->play(100, path);
    QTRY_COMPARE(WarningLog::soFar().size(), 2);
    QCOMPARE(m_failures.size(), failure.isEmpty() ? 0 : 2);
}

void TestMp3Playback::soundServerTrouble_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("serverStartsAfterMs"); // 0: there at first; -1: not at all
    QTest::addColumn<int>("serverDiesAfterMs");   // -1: it does not
    QTest::addColumn<int>("serverBackAfterMs");   // -1: it does not come back
    QTest::addColumn<QStringList>("warned");
    QTest::addColumn<QStringList>("failures");
    const QStringList noServer{QStringLiteral("找不到声音服务")};
    const QString gone = QStringLiteral("the sound stopped: the sound server is gone");
    const QString noOutput = QStringLiteral("there is no sound output");
    QTest::newRow("no sound server")
        << "tone.mp3" << -1 << -1 << -1 << QStringList{noOutput} << noServer;
    QTest::newRow("the server starts after the set second")
        << "tone.mp3" << 1500 << -1 << -1 << QStringList{} << QStringList{};
    QTest::newRow("the server starts after it was reported missing")
        << "tone.mp3" << 4000 << -1 << -1 << QStringList{noOutput} << noServer;
    QTest::newRow("the sound server goes away during an alarm")
        << "tone.mp3" << 0 << 500 << -1 << QStringList{gone} << QStringList{};
    QTest::newRow("the sound server is restarted during an alarm")
        << "tone.mp3" << 0 << 500 << 1500 << QStringList{gone} << QStringList{};
    // Within a second of each other: the second fault is told a second after the first.
    QTest::newRow("truncated file, then the server dies")
        << "truncated.mp3" << 0 << 400 << -1 << QStringList{"cut short", gone} << QStringList{};
}

// The back-end on a sound server of the test's own, which it starts and stops: an alarm's worth of
// requests within a second, the faults warned one by one, the user interface never held up, and
// the alarm heard again, without a new request, within a second of the server's return.
void TestMp3Playback::soundServerTrouble() {
    QFETCH(QString, file);
    QFETCH(int, serverStartsAfterMs);
    QFETCH(int, serverDiesAfterMs);
    QFETCH(int, serverBackAfterMs);
    QFETCH(QStringList, warned);
    QFETCH(QStringList, failures);
    qputenv("PULSE_SERVER", privateServer().toUtf8());
    QProcess server;
    if (serverStartsAfterMs == 0)
        QVERIFY(startPrivateServer(server));
    if (serverDiesAfterMs >= 0)
        QTimer::singleShot(serverDiesAfterMs, &server, [&server] {
            server.kill();
            server.waitForFinished(5000);
        });
    qint64 longestGap = onEveryTick(ticksOfASecondMs, [&] { m_sound->play(100, fixture(file)); });
    const int returnAfterMs = serverStartsAfterMs > 0 ? serverStartsAfterMs : serverBackAfterMs;
    longestGap = std::max(longestGap,
                          onEveryTick(returnAfterMs > 0 ? returnAfterMs - ticksOfASecondMs
                                                        : std::max(serverDiesAfterMs, 3000) + 700,
                                      [] {}));
    QVERIFY2(longestGap < 200, qPrintable(QString::number(longestGap)));
    if (returnAfterMs > 0) {
        QVERIFY(startPrivateServer(server));
        const double backMs = now();
        NullSinkRecording recording(m_clock, QStringLiteral("private"), privateServer());
        const bool recorded = recordWhile(recording, [&](double) { QTest::qWait(1500); });
        QVERIFY2(recorded, "the recording did not start");
        const auto span = recording.sounding();
        QVERIFY2(span && span->startMs - backMs < 1000 && span->endMs - span->startMs > 500,
                 qPrintable(describe(span, backMs)));
        m_sound->stop();
    }
    const QStringList warnings = WarningLog::soFar();
    QVERIFY2(warnings.size() == warned.size(), qPrintable(warnings.join('\n')));
    for (int i = 0; i < warned.size(); ++i)
        QVERIFY2(warnings.at(i).contains(fixture(file)) && warnings.at(i).contains(warned.at(i)),
                 qPrintable(warnings.join('\n')));
    QCOMPARE(m_failures, failures);
    server.kill();
    server.waitForFinished(5000);
}

void TestMp3Playback::theEnvironmentsServerComesBack_data() {
    QTest::addColumn<int>("downSeconds");
    QTest::addColumn<bool>("beforeTheRequest");
    QTest::newRow("restarted during an alarm") << 0 << false;
    QTest::newRow("missing at the set second, back 2 s later") << 2 << true;
}

// The test environment's own sound server (PulseAudio, or PipeWire's PulseAudio service) killed
// and started again: the alarm is heard again within a second of its return, with no new request.
void TestMp3Playback::theEnvironmentsServerComesBack() {
    QFETCH(int, downSeconds);
    QFETCH(bool, beforeTheRequest);
    QProcess restart;
    restart.setProcessChannelMode(QProcess::ForwardedChannels);
    const auto startRestart = [&] {
        restart.start(QStringLiteral(DODUVAR_TESTENV),
                      {QStringLiteral("restart-sound-server"), QString::number(downSeconds)});
        // It has gone once it no longer answers.
        return restart.waitForStarted(5000) &&
               QTest::qWaitFor(
                   [] {
                       QProcess pactl;
                       pactl.start(QStringLiteral("pactl"), {QStringLiteral("info")});
                       return pactl.waitForFinished(5000) && pactl.exitCode() != 0;
                   },
                   10'000);
    };
    if (beforeTheRequest)
        QVERIFY(startRestart());
    onEveryTick(ticksOfASecondMs, [&] { m_sound->play(100, fixture("tone.mp3")); });
    if (!beforeTheRequest)
        QVERIFY(startRestart());
    const bool restarted = restart.waitForFinished(60'000) && restart.exitCode() == 0;
    QVERIFY2(restarted, "scripts/testenv restart-sound-server failed");
    const double backMs = now();
    NullSinkRecording recording(m_clock);
    const bool recorded = recordWhile(recording, [&](double) { QTest::qWait(1500); });
    QVERIFY2(recorded, "the recording did not start");
    const auto span = recording.sounding();
    qInfo("heard again %.0f ms after the server answered", span ? span->startMs - backMs : -1.0);
    QVERIFY2(span && span->startMs - backMs < 1000 && span->lengthMs() > 500,
             qPrintable(describe(span, backMs)));
    m_sound->stop();
}

bool TestMp3Playback::startPrivateServer(QProcess &server) const {
    const QString home = fixture("private-server-home");
    QDir().mkpath(home);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Off the session bus, where the environment's own server holds the name.
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    environment.remove(QStringLiteral("PULSE_SERVER"));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + "/.config");
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    server.setProcessEnvironment(environment);
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(QStringLiteral("pulseaudio"),
                 {"--daemonize=no", "-n", "--exit-idle-time=-1", "--realtime=no",
                  "--high-priority=no", "--log-target=stderr", "--log-level=error",
                  "--load=module-null-sink sink_name=private norewinds=1",
                  "--load=module-native-protocol-unix auth-anonymous=1 socket=" +
                      fixture("private-server")});
    return server.waitForStarted(5000) &&
           QTest::qWaitFor(
               [&] {
                   QProcess pactl;
                   QProcessEnvironment client = QProcessEnvironment::systemEnvironment();
                   client.insert(QStringLiteral("PULSE_SERVER"), privateServer());
                   pactl.setProcessEnvironment(client);
                   pactl.start(QStringLiteral("pactl"), {QStringLiteral("info")});
                   return pactl.waitForFinished(5000) && pactl.exitCode() == 0;
               },
               10'000);
}

void TestMp3Playback::streamCarriesTheAnnouncedId_data() {
    QTest::addColumn<QString>("announcedId");
    QTest::newRow("installed") << QStringLiteral("org.doduvar.Doduvar");
    QTest::newRow("run uninstalled") << QStringLiteral("Doduvar");
}

// The sound server shows the program under the id it announced to the desktop.
void TestMp3Playback::streamCarriesTheAnnouncedId() {
    QFETCH(QString, announcedId);
    QGuiApplication::setDesktopFileName(announcedId);
    m_sound->play(3, fixture("tone.mp3"));
    QTRY_VERIFY(!ourStreams().isEmpty());
    const QString streams = ourStreamsInFull();
    m_sound->stop();
    QTRY_COMPARE(ourStreams(), QStringList());
    QVERIFY2(streams.contains(QStringLiteral("application.id = \"%1\"").arg(announcedId)),
             qPrintable(streams));
}

QStringList TestMp3Playback::ourStreamDescriptions() {
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sink-inputs")});
    pactl.waitForFinished(5000);
    const QString pid = QStringLiteral("application.process.id = \"%1\"").arg(::getpid());
    QStringList streams;
    for (const QString &input : QString::fromUtf8(pactl.readAllStandardOutput())
                                    .split(QStringLiteral("Sink Input #"), Qt::SkipEmptyParts))
        if (input.contains(pid))
            streams.append(input);
    return streams;
}

QString TestMp3Playback::ourStreamsInFull() const {
    return ourStreamDescriptions().join(QLatin1Char('\n'));
}

QStringList TestMp3Playback::ourStreams() const {
    QStringList streams = ourStreamDescriptions();
    for (QString &stream : streams)
        stream = stream.section('\n', 0, 0);
    return streams;
}

QTEST_GUILESS_MAIN(TestMp3Playback)
#include "tst_mp3_playback.moc"
