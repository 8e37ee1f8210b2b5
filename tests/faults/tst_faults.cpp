// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Faults around the program, met by the program built on its real back-ends (wall clock, aligned
// heartbeat, D-Bus power, MP3 sound) with scripted dialogs and a fake tray: no system bus, a
// logind that answers with errors, a logind that hangs, no sound server, a ringtone that has gone,
// a clock stepped back into the set second (there the clock is the test's).
// Every case drives the real widgets and then checks that the program keeps working: the event
// loop never waited, the clock still ticks, the armed schedule is still armed, the window is still
// there, and nothing was lost (the failure was warned, or the call arrived once logind answered).

#include "dbus_mock.h"
#include "fake_clock.h"
#include "fake_tray.h"
#include "recording_look.h"
#include "recording_notifications.h"
#include "scripted_dialogs.h"
#include "test_environment.h"

#include "app/program.h"
#include "platform/backend.h"
#include "platform/heartbeat.h"
#include "platform/notifications.h"
#include "platform/power.h"
#include "platform/qt/application_events.h"
#include "platform/qt/chinese_locale.h"
#include "platform/qt/settings_nowhere.h"
#include "platform/qt/wall_clock.h"
#include "platform/sound.h"
#include "platform/termination.h"
#include "ui/main_window.h"
#include "ui/spin_edit.h"

#include "warning_log.h"
#include <QAction>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMutex>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTranslator>

#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Set in the copy of this executable that runs a case without a sound server.
const char *const withoutServerVariable = "DODUVAR_FAULTS_WITHOUT_SOUND_SERVER";

const QString logindManager = QStringLiteral("org.freedesktop.login1.Manager");

// The real power back-end, with a note of every request that reaches it: the trigger's firing
// shows even where the back-end has nobody to deliver it to.
class NotedPower final : public platform::Power {
public:
    explicit NotedPower(platform::Power &real)
        : m_real(real) {}
    void request(Code code) override {
        requests.append(int(code));
        m_real.request(code);
    }
    QList<int> requests;

private:
    platform::Power &m_real;
};

// The longest time the event loop went without running a 10 ms timer, from construction on.
class EventLoopWatch {
public:
    EventLoopWatch() {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this] { m_longest = std::max(m_longest, m_since.restart()); });
        m_since.start();
        m_timer.start(10);
    }
    qint64 longestMs() const { return std::max(m_longest, m_since.elapsed()); }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};

// The program on its real back-ends, made by the program's own factory on the test's buses and
// sound module, but for the dialogs (answered from a script) and the tray; and, where the fault
// is the clock's, its clock.
struct RealProgram {
    RealProgram(const QDBusConnection &systemBus, const QDBusConnection &sessionBus,
                platform::Clock *clockInstead = nullptr)
        : clock(clockInstead ? *clockInstead : wallClock)
        , backEnd(platform::createBackEnd({[systemBus] { return systemBus; },
                                           [sessionBus] { return sessionBus; },
                                           QStringLiteral(DODUVAR_SOUND_MODULE),
                                           {}}))
        , power(*backEnd.power)
        , program(platform::Services{clock, dialogs, tray, look, *backEnd.heartbeat, power,
                                     *backEnd.sound, notifications, applicationEvents,
                                     *backEnd.termination}) {
        program.start();
    }

    CallLog log;
    platform::WallClock wallClock;
    platform::Clock &clock;
    ScriptedDialogs dialogs{log};
    FakeTray tray{log};
    RecordingLook look{log};
    platform::BackEnd backEnd;
    NotedPower power;
    // The notifications are the test's: the back-end's go to the desktop.
    RecordingNotifications notifications;
    platform::ApplicationEvents applicationEvents{*QCoreApplication::instance()};
    app::Program program;
};

} // namespace

class TestFaults : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void powerWithoutSystemBus();
    void powerWhenLogindRefuses();
    void powerWhenLogindHangs();
    void alarmSoundFaults_data();
    void alarmSoundFaults();
    void clockSteppedBackIntoTheSetSecond();

private:
    // Arms `mode` for `seconds` from now, through the spin fields and 按钮1.
    void armIn(int seconds, QRadioButton *mode) {
        armAt(QTime::currentTime().addSecs(seconds), mode);
    }
    void armAt(const QTime &at, QRadioButton *mode);
    bool armed() const {
        return window()->按钮1->text() == QStringLiteral("取消") && window()->时钟2->isRunning();
    }
    // The event loop never waited, the clock ticks on, the window is up and the schedule armed.
    void verifyKeepsWorking(const EventLoopWatch &watch);
    // A bus address where no bus is.
    QDBusConnection busLeadingNowhere();
    // Starts the program on `systemBus` and arms a shutdown 3 s ahead; presses the four immediate
    // buttons (按钮8-11), none of which may hold the event loop; waits for the trigger to fire.
    void startArmAndPressPowerButtons(const QDBusConnection &systemBus);
    void verifyShutdownsWarned(const QString &warned);
    void runWithoutSoundServer();
    ui::MainWindow *window() const { return m_program->program.window(); }

    QTranslator m_qtTexts;
    QTemporaryDir m_files;
    QString m_tone;
    std::unique_ptr<RealProgram> m_program;
    std::unique_ptr<EventLoopWatch> m_watch;
    std::unique_ptr<WarningLog> m_warnings;
};

void TestFaults::initTestCase() {
    REQUIRE_TEST_BUSES();
    // The process set-up of main().
    platform::keepSettingsNowhere();
    platform::useChineseLocale();
    platform::installChineseQtTexts(m_qtTexts);
    QVERIFY(m_files.isValid());
    m_tone = m_files.filePath(QStringLiteral("tone.mp3"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                  "sine=frequency=440:duration=1", "-c:a", "libmp3lame", m_tone});
    const bool made = ffmpeg.waitForFinished(60'000) && ffmpeg.exitCode() == 0;
    QVERIFY2(made, qPrintable(ffmpeg.readAllStandardError()));
}

void TestFaults::init() {
    m_warnings = std::make_unique<WarningLog>();
}

void TestFaults::cleanup() {
    m_watch.reset();
    m_program.reset();
    m_warnings.reset();
}

void TestFaults::armAt(const QTime &at, QRadioButton *mode) {
    mode->click();
    const QList<QPair<ui::SpinEdit *, int>> fields = {{window()->编辑框4, at.hour()},
                                                      {window()->编辑框5, at.minute()},
                                                      {window()->编辑框6, at.second()}};
    for (const auto &[field, value] : fields)
        field->stepBy(value - field->text().toInt());
    window()->按钮1->click();
    QVERIFY2(armed(), qPrintable(m_program->dialogs.shown.value(0).text));
    QCOMPARE(window()->编辑框7->text(), at.toString(QStringLiteral("HH时mm分ss秒")));
}

void TestFaults::verifyKeepsWorking(const EventLoopWatch &watch) {
    const QString shown = window()->编辑框3->text();
    QTRY_VERIFY_WITH_TIMEOUT(window()->编辑框3->text() != shown, 5000);
    // It shows the time of day: this second's, or the last one's at the turn of a second.
    const QTime now = QTime::currentTime();
    const QString clockText = window()->编辑框3->text();
    QVERIFY2(clockText == now.toString(QStringLiteral("HH时mm分ss秒")) ||
                 clockText == now.addSecs(-1).toString(QStringLiteral("HH时mm分ss秒")),
             qPrintable(clockText));
    QVERIFY(window()->isVisible() && !window()->isMinimized());
    QVERIFY2(armed(), "the schedule is no longer armed");
    // A call that the user interface waited for would hold the event loop for the call's timeout
    // (25 s or more): a margin of seconds tells the two apart on a busy machine.
    QVERIFY2(
        watch.longestMs() < 3000,
        qPrintable(QStringLiteral("the event loop stood still for %1 ms").arg(watch.longestMs())));
}

QDBusConnection TestFaults::busLeadingNowhere() {
    return QDBusConnection::connectToBus(
        QStringLiteral("unix:path=%1").arg(m_files.filePath(QStringLiteral("no-bus"))),
        QStringLiteral("faults-no-bus"));
}

void TestFaults::startArmAndPressPowerButtons(const QDBusConnection &systemBus) {
    m_program = std::make_unique<RealProgram>(systemBus, QDBusConnection::sessionBus());
    m_watch = std::make_unique<EventLoopWatch>();
    armIn(3, window()->单选框1);
    if (QTest::currentTestFailed())
        return;
    for (QPushButton *button :
         {window()->按钮8, window()->按钮9, window()->按钮10, window()->按钮11}) {
        button->click();
        QTest::qWait(20);
        QVERIFY2(m_watch->longestMs() < 3000,
                 qPrintable(button->objectName() + QStringLiteral(" held the event loop")));
    }
    QCOMPARE(m_program->power.requests, QList<int>({1, 2, 3, 4}));
    // The trigger fires in the set second.
    QTRY_VERIFY_WITH_TIMEOUT(m_program->power.requests.count(1) > 1, 10'000);
}

void TestFaults::verifyShutdownsWarned(const QString &warned) {
    // Nothing is lost: the button's shutdown and the trigger's were each warned about.
    QTRY_VERIFY_WITH_TIMEOUT(
        WarningLog::soFar().filter(QStringLiteral("power action 1")).size() >= 2, 5000);
    for (const QString &warning : WarningLog::soFar())
        QVERIFY2(warning.contains(warned), qPrintable(warning));
}

// The four immediate buttons and an armed shutdown firing, with no system bus to be had.
void TestFaults::powerWithoutSystemBus() {
    const QDBusConnection systemBus = busLeadingNowhere();
    QVERIFY(!systemBus.isConnected());
    startArmAndPressPowerButtons(systemBus);
    if (QTest::currentTestFailed())
        return;
    verifyShutdownsWarned(QStringLiteral("no system bus"));
    verifyKeepsWorking(*m_watch);
}

// The same against a logind that refuses every call.
void TestFaults::powerWhenLogindRefuses() {
    const QString refusal = QStringLiteral("org.freedesktop.DBus.Error.AccessDenied");
    // A logind of the test's own: the shared one of the "system" bus stays as it is.
    SessionBusMock logind{SessionBusMock::Logind()};
    QVERIFY(logind.isUp());
    for (const char *method : {"PowerOff", "Reboot", "Suspend", "Hibernate"}) {
        const bool failing =
            logind.fail(logindManager, QString::fromLatin1(method), QStringLiteral("b"), refusal);
        QVERIFY(failing);
    }
    const bool failing =
        logind.fail(logindManager, QStringLiteral("GetSessionByPID"), QStringLiteral("u"), refusal);
    QVERIFY(failing);
    startArmAndPressPowerButtons(logind.bus());
    if (QTest::currentTestFailed())
        return;
    verifyShutdownsWarned(refusal);
    // Each reached logind.
    QTRY_COMPARE(logind.calls().count(QStringLiteral("PowerOff True")), 2);
    verifyKeepsWorking(*m_watch);
}

// The same against a logind that does not answer at all, until it does.
void TestFaults::powerWhenLogindHangs() {
    const QString shutdown = QStringLiteral("PowerOff True");
    SessionBusMock logind{SessionBusMock::Logind()};
    QVERIFY(logind.isUp());
    const bool added = addOwnLogindSession(logind.bus());
    QVERIFY(added);
    logind.hang();
    startArmAndPressPowerButtons(logind.bus());
    if (QTest::currentTestFailed())
        return;
    // The calls wait for logind, neither given up nor reported as failed; the trigger's waits in
    // the button's call under way.
    QTest::qWait(200);
    QVERIFY2(WarningLog::soFar().isEmpty(), qPrintable(WarningLog::soFar().join('\n')));
    verifyKeepsWorking(*m_watch);
    if (QTest::currentTestFailed())
        return;

    logind.resume();
    QTRY_COMPARE_WITH_TIMEOUT(logind.calls().count(shutdown), 1, 10'000);
    QTRY_VERIFY(logind.calls().contains(QStringLiteral("Reboot True")));
    QTRY_VERIFY(logind.calls().contains(QStringLiteral("Suspend True")));
    QTRY_VERIFY(logind.calls().contains(QStringLiteral("Terminate"))); // the log-off
    QTest::qWait(300);
    QCOMPARE(logind.calls().count(shutdown), 1);
}

void TestFaults::alarmSoundFaults_data() {
    QTest::addColumn<bool>("serverThere");
    QTest::addColumn<bool>("ringtoneDeleted");
    QTest::addColumn<QString>("warned");
    QTest::newRow("ringtone deleted after loading")
        << true << true << QStringLiteral("No such file or directory");
    QTest::newRow("no sound server") << false << false << QStringLiteral("no sound output");
}

// An alarm armed with a ringtone loaded through 载入 fires when the sound cannot be played.
void TestFaults::alarmSoundFaults() {
    QFETCH(bool, serverThere);
    QFETCH(bool, ringtoneDeleted);
    QFETCH(QString, warned);
    if (!serverThere && !qEnvironmentVariableIsSet(withoutServerVariable)) {
        runWithoutSoundServer();
        return;
    }

    const QString ringtone = m_files.filePath(QStringLiteral("ringtone.mp3"));
    QFile::remove(ringtone);
    const bool copied = QFile::copy(m_tone, ringtone);
    QVERIFY(copied);
    m_program =
        std::make_unique<RealProgram>(QDBusConnection::systemBus(), QDBusConnection::sessionBus());
    m_program->dialogs.fileChoices = {ringtone};
    window()->按钮2->click();
    QCOMPARE(window()->编辑框1->text(), ringtone);
    armIn(3, window()->单选框6);
    if (QTest::currentTestFailed())
        return;
    if (ringtoneDeleted) {
        const bool removed = QFile::remove(ringtone);
        QVERIFY(removed);
    }
    EventLoopWatch watch;

    // It fires: the tray menu offers "关闭闹钟" from then on.
    QTRY_VERIFY_WITH_TIMEOUT(window()->stopAlarmItem->isVisible(), 10'000);
    QTRY_VERIFY(!WarningLog::soFar().isEmpty());
    const QString warning = WarningLog::soFar().at(0);
    QVERIFY2(warning.contains(ringtone) && warning.contains(warned), qPrintable(warning));
    verifyKeepsWorking(watch);
    if (QTest::currentTestFailed())
        return;

    // 关闭 still ends the alarm and returns the schedule to idle.
    window()->按钮3->click();
    QCOMPARE(window()->按钮1->text(), QStringLiteral("启动"));
    QVERIFY(!window()->时钟2->isRunning());
    QVERIFY(!window()->stopAlarmItem->isVisible());
}

// The clock stepped back across the set time: when the set second comes round again, more than a
// real second after it first came, the armed shutdown is asked for again.
void TestFaults::clockSteppedBackIntoTheSetSecond() {
    SessionBusMock logind{SessionBusMock::Logind()};
    QVERIFY(logind.isUp());
    FakeClock clock;
    const QDateTime setTime(QDate(2026, 12, 20), QTime(22, 30, 0));
    clock.now = setTime.addSecs(-10);
    m_program = std::make_unique<RealProgram>(logind.bus(), QDBusConnection::sessionBus(), &clock);
    armAt(setTime.time(), window()->单选框1);
    if (QTest::currentTestFailed())
        return;
    const auto shutdowns = [&] { return logind.calls().count(QStringLiteral("PowerOff True")); };

    clock.now = setTime;
    QTRY_COMPARE_WITH_TIMEOUT(shutdowns(), 1, 5000);
    clock.now = setTime.addSecs(1);
    QTRY_COMPARE_WITH_TIMEOUT(window()->编辑框3->text(), QStringLiteral("22时30分01秒"), 5000);
    QTest::qWait(1000);
    QCOMPARE(shutdowns(), 1);
    clock.now = setTime; // stepped back
    QTRY_COMPARE_WITH_TIMEOUT(shutdowns(), 2, 5000);
    QVERIFY(armed());
}

// Runs the current case in a copy of this executable whose sound server address leads nowhere, so
// that the rest of the suite keeps the environment's sound server.
void TestFaults::runWithoutSoundServer() {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(
        QStringLiteral("PULSE_SERVER"),
        QStringLiteral("unix:%1").arg(m_files.filePath(QStringLiteral("no-server"))));
    environment.insert(QString::fromLatin1(withoutServerVariable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    const QString testCase = QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char(':') +
                             QString::fromLatin1(QTest::currentDataTag());
    child.start(QCoreApplication::applicationFilePath(), {testCase});
    const bool ended = child.waitForFinished(90'000);
    QVERIFY2(ended, "the case without a sound server did not end");
    const QString output = QString::fromUtf8(child.readAll());
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("PASS   : TestFaults::") + testCase.section(':', 0, 0) +
                             QLatin1Char('(') + QString::fromLatin1(QTest::currentDataTag()) +
                             QLatin1Char(')')),
             qPrintable(output));
}

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
