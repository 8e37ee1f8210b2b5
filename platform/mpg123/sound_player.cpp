#include "platform/mpg123/sound_player.h"

#include "platform/mpg123/mp3_decoder.h"
#include "platform/mpg123/sound_stream.h"
#include "platform/sound.h"

#include <QAudioSink>
#include <QCoreApplication>
#include <QMediaDevices>

namespace platform {

namespace {

QString describe(QAudio::Error error) {
    switch (error) {
    case QAudio::NoError:
        return QStringLiteral("it gave no reason");
    case QAudio::OpenError:
        return QStringLiteral("the sound server cannot open a stream");
    case QAudio::IOError:
        return QStringLiteral("writing to the sound server failed");
    case QAudio::UnderrunError:
        return QStringLiteral("the sound server ran dry");
    case QAudio::FatalError:
        return QStringLiteral("the sound server is gone");
    }
    return QStringLiteral("error %1").arg(int(error));
}

} // namespace

SoundPlayer::SoundPlayer(QObject *parent)
    : QObject(parent) {}

SoundPlayer::~SoundPlayer() {
    // The sink's destructor runs the event loop once: requests still queued must not reach an
    // object on its way out.
    QCoreApplication::removePostedEvents(this);
    endSound();
}

void SoundPlayer::play(int count, const QString &path, std::int64_t second) {
    const int passes = count == Sound::once ? 1 : count;
    if (passes < 1)
        return;
    if (m_sound && m_sound->path() == path && m_sound->passesLeft() > 0) {
        // No restart: the sound goes on from where it is.
        if (passes > m_sound->passesLeft())
            m_sound->setPassesLeft(passes);
        return;
    }
    start(path, passes, second);
}

void SoundPlayer::stop() {
    endSound();
}

void SoundPlayer::start(const QString &path, int passes, std::int64_t second) {
    QString problem;
    std::unique_ptr<Mp3Decoder> decoder = Mp3Decoder::open(path, problem);
    if (!decoder) {
        warn(path, problem, second);
        return;
    }
    endSound();
    const QAudioFormat format = decoder->format();
    if (!prepareSink(format, problem)) {
        warn(path, problem, second);
        return;
    }
    // Silence after the last pass, twice what the server holds: by the time it has all been
    // pulled, the server has played every sample of the sound itself.
    const qint64 tailBytes = format.bytesForDuration(2 * qint64(bufferMs) * 1000);
    m_sound = std::make_unique<SoundStream>(path, std::move(decoder), passes, tailBytes);
    m_soundSecond = second;
    const std::uint64_t number = ++m_soundNumber;
    connect(m_sound.get(), &SoundStream::problemFound, this,
            [this, path, second](const QString &found) { warn(path, found, second); });
    // Queued: the sink is still inside its read when the stream tells it has drained.
    connect(
        m_sound.get(), &SoundStream::drained, this,
        [this, number] {
            if (m_sound && number == m_soundNumber)
                endSound();
        },
        Qt::QueuedConnection);
    m_sink->start(m_sound.get());
    if (m_sink->state() == QAudio::StoppedState || m_sink->error() != QAudio::NoError) {
        warn(path,
             QStringLiteral("the sound server did not take it: %1").arg(describe(m_sink->error())),
             second);
        endSound();
    }
}

bool SoundPlayer::prepareSink(const QAudioFormat &format, QString &problem) {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        problem = QStringLiteral("there is no sound output (is the sound server running?)");
        return false;
    }
    if (m_sink && m_sink->format() == format && m_sinkDevice == device)
        return true;
    // Stopped already; deleted from the event loop, as its destructor runs the loop once.
    if (m_sink)
        m_sink.release()->deleteLater();
    m_sink = std::make_unique<QAudioSink>(device, format);
    m_sinkDevice = device;
    if (m_sink->isNull()) {
        problem = QStringLiteral("the sound output %1 cannot be used").arg(device.description());
        m_sink.reset();
        return false;
    }
    m_sink->setBufferSize(format.bytesForDuration(qint64(bufferMs) * 1000));
    // Queued: the sink reports from the sound server's thread, and from inside its own calls.
    connect(m_sink.get(), &QAudioSink::stateChanged, this, &SoundPlayer::checkSink,
            Qt::QueuedConnection);
    return true;
}

void SoundPlayer::endSound() {
    if (!m_sound)
        return;
    // Disconnects from the server, which drops what it holds of the sound at once.
    m_sink->stop();
    m_sound.reset();
}

void SoundPlayer::checkSink() {
    // A sound the server stopped by itself: it went away, or refused the stream.
    if (!m_sound || m_sink->state() != QAudio::StoppedState || m_sink->error() == QAudio::NoError)
        return;
    warn(m_sound->path(), QStringLiteral("the sound stopped: %1").arg(describe(m_sink->error())),
         m_soundSecond);
    endSound();
}

void SoundPlayer::warn(const QString &path, const QString &problem, std::int64_t second) {
    if (m_warnings.admit(second))
        qCWarning(lcDoduvar, "sound \"%s\": %s", qUtf8Printable(path), qUtf8Printable(problem));
}

} // namespace platform
