// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The power back-end against python3-dbusmock's logind on the test environment's system bus,
// against mock session managers and logind mocks of its own on its session bus, and against a
// system bus of its own that restarts.

#include "dbus_mock.h"
#include "platform/freedesktop/dbus_power.h"
#include "test_environment.h"
#include "warning_log.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

using Code = platform::Power::Code;
Q_DECLARE_METATYPE(Code)

namespace {

const QString logind = QStringLiteral("org.freedesktop.login1");
const QString logindPath = QStringLiteral("/org/freedesktop/login1");
const QString manager = QStringLiteral("org.freedesktop.login1.Manager");

// A method of a mock session manager: "name in-signature out-signature Python-body", the body
// optional ("IsInhibited u b ret = True").
using MockMethods = QStringList;

// Starts the mock session manager of one desktop, with `methods`.
std::unique_ptr<SessionBusMock> startSessionManager(const QString &desktop,
                                                    const MockMethods &methods) {
    auto mock = std::make_unique<SessionBusMock>(SessionBusMock::SessionManagerOf{desktop});
    if (!mock->isUp())
        return nullptr;
    for (const QString &method : methods) {
        const QStringList parts = method.split(QLatin1Char(' '));
        const QString in = parts.value(1) == QLatin1String("-") ? QString() : parts.value(1);
        const QString out = parts.value(2) == QLatin1String("-") ? QString() : parts.value(2);
        if (!mock->addMethod(mock->interface(), parts.value(0), in, out, parts.mid(3).join(' ')))
            return nullptr;
    }
    return mock;
}

// A bus of the test's own that then goes away.
class DyingBus {
public:
    DyingBus() {
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
        if (m_daemon.waitForReadyRead(10'000))
            m_connection = QDBusConnection::connectToBus(
                QString::fromUtf8(m_daemon.readLine().trimmed()), QStringLiteral("dying-bus"));
    }
    ~DyingBus() { QDBusConnection::disconnectFromBus(QStringLiteral("dying-bus")); }
    QDBusConnection connection() const { return m_connection; }
    // Ends the bus daemon, and waits until the connection knows.
    bool die() {
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
        QDeadlineTimer deadline(5000);
        while (m_connection.isConnected() && !deadline.hasExpired())
            QTest::qWait(20);
        return !m_connection.isConnected();
    }

private:
    QProcess m_daemon;
    QDBusConnection m_connection{QString()};
};

// Python bodies of mock methods that answer late: after `ms` milliseconds, or once `file` exists.
QString answerAfter(int ms) {
    return QStringLiteral("time.sleep(%1)").arg(ms / 1000.0);
}
QString answerOnceThere(const QString &file) {
    return QStringLiteral("while not os.path.exists('%1'): time.sleep(0.02)").arg(file);
}

// A "system" bus of the test's own with dbusmock's logind on it, at the same address each time it
// is started again.
class RestartingSystemBus {
public:
    RestartingSystemBus()
        : m_address(QStringLiteral("unix:path=") + m_dir.filePath(QStringLiteral("bus"))) {}
    ~RestartingSystemBus() { stop(); }
    RestartingSystemBus(const RestartingSystemBus &) = delete;
    RestartingSystemBus &operator=(const RestartingSystemBus &) = delete;

    QString address() const { return m_address; }
    // Starts the bus daemon and logind; true once logind is on the bus.
    bool start() {
        ++m_starts;
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--nopidfile"), QStringLiteral("--address=") + m_address,
                        QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForReadyRead(10'000))
            return false;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_address);
        m_logind.setProcessEnvironment(environment);
        m_logind.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_logind.start(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral("-m"), QStringLiteral("dbusmock"),
                        QStringLiteral("--system"), QStringLiteral("--template"),
                        QStringLiteral("logind"), QStringLiteral("-l"), logPath(m_starts)});
        const QString checkName = QStringLiteral("restarting-system-bus-%1").arg(m_starts);
        bool up = false;
        {
            const QDBusConnection check = QDBusConnection::connectToBus(m_address, checkName);
            QDeadlineTimer deadline(20'000);
            while (!up && !deadline.hasExpired() && m_logind.state() != QProcess::NotRunning) {
                up = check.interface() && check.interface()->isServiceRegistered(logind);
                if (!up)
                    QTest::qWait(20);
            }
        }
        QDBusConnection::disconnectFromBus(checkName);
        return up;
    }
    // Ends logind and the bus daemon.
    void stop() {
        for (QProcess *process : {&m_logind, &m_daemon}) {
            process->terminate();
            if (!process->waitForFinished(5000)) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }
    // The calls that reached logind, over every start.
    QStringList calls() const {
        QStringList calls;
        for (int start = 1; start <= m_starts; ++start)
            calls += callsInLog(logPath(start));
        return calls;
    }

private:
    QString logPath(int start) const {
        return m_dir.filePath(QStringLiteral("logind-%1.log").arg(start));
    }

    QTemporaryDir m_dir;
    QString m_address;
    QProcess m_daemon;
    QProcess m_logind;
    int m_starts = 0;
};

} // namespace

class TestDbusPower : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() {
        log = std::make_unique<MockLog>(qEnvironmentVariable("DODUVAR_TEST_LOGIND_LOG"));
        m_warnings = std::make_unique<WarningLog>();
        QFile::remove(answerNow());
    }
    void cleanup() {
        m_warnings.reset();
        for (const char *method : {"PowerOff", "Reboot", "Suspend", "Hibernate"})
            setLogindMethod(QString::fromLatin1(method), QStringLiteral("b"), QString(), QString());
    }

    void logindActions_data();
    void logindActions();
    void throughTheSessionManagerPresent_data();
    void throughTheSessionManagerPresent();
    void theSessionManagersAnswerHoweverLateItComes_data();
    void theSessionManagersAnswerHoweverLateItComes();
    void lxqtIsSentEachCallWithoutAReply();
    void aSessionManagerThatComesOrGoesIsFollowed();
    void logOffWithoutSessionManagerEndsTheOwnLogindSession();
    void repeatedRequests_data();
    void repeatedRequests();
    void theSystemBusRestartedIsFoundAgain();

    void logindRefuses_data();
    void logindRefuses();
    void noLogindOnTheSystemBus();
    void noBusAtAll_data();
    void noBusAtAll();
    void aSystemBusThatWentAwayIsReported();
    void theSessionManagerRefusesToLogOff();
    void aSessionManagerThatLeavesWithoutAnsweringIsNotOverruled();

private:
    static void setLogindMethod(const QString &name, const QString &in, const QString &out,
                                const QString &code) {
        callMock(QDBusConnection::systemBus(), logind, logindPath, QStringLiteral("AddMethod"),
                 {manager, name, in, out, code});
    }
    // The file whose appearance tells a held session manager to answer.
    QString answerNow() const { return m_files.filePath(QStringLiteral("answer-now")); }
    void verifyRefusedOnceAndTriedAgain(platform::DbusPower &power, const QList<Code> &codes,
                                        const QString &warningPart, const QString &reason);

    QTemporaryDir m_files;
    std::unique_ptr<MockLog> log;
    std::unique_ptr<WarningLog> m_warnings;
};

// What the failure report was told, in order.
class RecordedReports {
public:
    explicit RecordedReports(platform::Power &power)
        : m_power(power) {
        power.setFailureReport([this](Code code, const QString &reason) {
            m_reports.append({code, reason});
        });
    }
    ~RecordedReports() { m_power.setFailureReport({}); }
    RecordedReports(const RecordedReports &) = delete;
    RecordedReports &operator=(const RecordedReports &) = delete;
    const QList<QPair<Code, QString>> &all() const { return m_reports; }

private:
    platform::Power &m_power;
    QList<QPair<Code, QString>> m_reports;
};

void TestDbusPower::initTestCase() {
    REQUIRE_TEST_BUSES();
    QVERIFY(QDBusConnection::systemBus().isConnected());
    QVERIFY(m_files.isValid());
    const bool added = addOwnLogindSession(QDBusConnection::systemBus());
    QVERIFY(added);
}

void TestDbusPower::logindActions_data() {
    QTest::addColumn<Code>("code");
    QTest::addColumn<QString>("call");
    QTest::newRow("1 shut down") << Code::PowerOff << QStringLiteral("PowerOff True");
    QTest::newRow("2 restart") << Code::Reboot << QStringLiteral("Reboot True");
    QTest::newRow("4 sleep") << Code::Suspend << QStringLiteral("Suspend True");
    QTest::newRow("5 hibernate") << Code::Hibernate << QStringLiteral("Hibernate True");
}

// With no session manager on the session bus.
void TestDbusPower::logindActions() {
    QFETCH(Code, code);
    QFETCH(QString, call);
    platform::DbusPower power(QDBusConnection::systemBus(), QDBusConnection::sessionBus());
    power.request(code);
    QTRY_COMPARE(log->newCalls(), QStringList({call}));
    QVERIFY(WarningLog::soFar().isEmpty());
}

void TestDbusPower::throughTheSessionManagerPresent_data() {
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<MockMethods>("methods");
    QTest::addColumn<Code>("code");
    QTest::addColumn<QStringList>("sessionManagerCalls");
    QTest::addColumn<QStringList>("logindCalls");

    const MockMethods gnome = {"Logout u", "Shutdown", "Reboot"};
    const MockMethods mate = {"Logout u", "Shutdown", "RequestShutdown", "RequestReboot"};
    const QString inhibited = QStringLiteral("IsInhibited u b ret = True");
    const QString notInhibited = QStringLiteral("IsInhibited u b ret = False");
    const QStringList none;
    const QStringList asked = {QStringLiteral("IsInhibited 1")};
    auto row = [](const char *name, const QString &desktop, const MockMethods &methods, Code code,
                  const QStringList &sessionManagerCalls, const QStringList &logindCalls) {
        QTest::newRow(name) << desktop << methods << code << sessionManagerCalls << logindCalls;
    };

    row("GNOME log off", "GNOME", gnome, Code::LogOff, {"Logout 1"}, none);
    row("GNOME shut down, nothing inhibits", "GNOME", gnome + QStringList{notInhibited},
        Code::PowerOff, asked, {"PowerOff True"});
    row("GNOME restart, nothing inhibits", "GNOME", gnome + QStringList{notInhibited}, Code::Reboot,
        asked, {"Reboot True"});
    row("GNOME shut down, inhibited", "GNOME", gnome + QStringList{inhibited}, Code::PowerOff,
        asked + QStringList{"Shutdown"}, none);
    row("GNOME restart, inhibited", "GNOME", gnome + QStringList{inhibited}, Code::Reboot,
        asked + QStringList{"Reboot"}, none);
    row("MATE shut down, nothing inhibits", "MATE", mate + QStringList{notInhibited},
        Code::PowerOff, asked, {"PowerOff True"});
    row("MATE shut down, inhibited", "MATE", mate + QStringList{inhibited}, Code::PowerOff,
        asked + QStringList{"Shutdown"}, none);
    row("MATE restart, inhibited", "MATE", mate + QStringList{inhibited}, Code::Reboot,
        asked + QStringList{"RequestReboot"}, none);
    row("MATE before 1.11 log off", "MATE before 1.11", mate, Code::LogOff, {"Logout 1"}, none);
    row("MATE before 1.11 restart, inhibited", "MATE before 1.11", mate + QStringList{inhibited},
        Code::Reboot, asked + QStringList{"RequestReboot"}, none);

    const MockMethods plasma6 = {"logout", "logoutAndShutdown", "logoutAndReboot"};
    row("Plasma 6 log off", "Plasma 6", plasma6, Code::LogOff, {"logout"}, none);
    row("Plasma 6 shut down", "Plasma 6", plasma6, Code::PowerOff, {"logoutAndShutdown"}, none);
    row("Plasma 6 restart", "Plasma 6", plasma6, Code::Reboot, {"logoutAndReboot"}, none);
    const MockMethods plasma5 = {"logout iii"};
    row("Plasma 5 log off", "Plasma 5", plasma5, Code::LogOff, {"logout 0 0 0"}, none);
    row("Plasma 5 shut down", "Plasma 5", plasma5, Code::PowerOff, {"logout 0 2 0"}, none);
    row("Plasma 5 restart", "Plasma 5", plasma5, Code::Reboot, {"logout 0 1 0"}, none);
    const MockMethods xfce = {"Logout bb", "Shutdown b", "Restart b"};
    row("Xfce log off", "Xfce", xfce, Code::LogOff, {"Logout False True"}, none);
    row("Xfce shut down", "Xfce", xfce, Code::PowerOff, {"Shutdown True"}, none);
    row("Xfce restart", "Xfce", xfce, Code::Reboot, {"Restart True"}, none);
    const MockMethods lxqt = {"logout", "powerOff", "reboot"};
    row("LXQt log off", "LXQt", lxqt, Code::LogOff, {"logout"}, none);
    row("LXQt shut down", "LXQt", lxqt, Code::PowerOff, {"powerOff"}, none);
    row("LXQt restart", "LXQt", lxqt, Code::Reboot, {"reboot"}, none);

    // A session manager that cannot: logind as without one.
    row("Plasma 6 answers an error", "Plasma 6",
        {"logoutAndShutdown - - raise dbus.exceptions.DBusException('no', "
         "name='org.freedesktop.DBus.Error.AccessDenied')"},
        Code::PowerOff, {"logoutAndShutdown"}, {"PowerOff True"});
    row("GNOME cannot tell what inhibits", "GNOME",
        gnome + QStringList{"IsInhibited u b raise dbus.exceptions.DBusException('no')"},
        Code::Reboot, asked, {"Reboot True"});
    // The question is not the call: unanswered for a second, logind is asked.
    row("GNOME does not say in time what inhibits", "GNOME",
        gnome + QStringList{"IsInhibited u b " + answerAfter(1500) + "; ret = True"},
        Code::PowerOff, asked, {"PowerOff True"});
}

// Shut down, restart and log off through each desktop's session manager, from mocks of their
// published interfaces; logind is left alone where the session manager takes the action. Asked
// again a real second after the first has been carried out (a later click, the next day's
// firing), it is carried out again.
void TestDbusPower::throughTheSessionManagerPresent() {
    QFETCH(QString, desktop);
    QFETCH(MockMethods, methods);
    QFETCH(Code, code);
    QFETCH(QStringList, sessionManagerCalls);
    QFETCH(QStringList, logindCalls);

    const std::unique_ptr<SessionBusMock> sessionManager = startSessionManager(desktop, methods);
    QVERIFY(sessionManager);
    platform::DbusPower power(QDBusConnection::systemBus(), QDBusConnection::sessionBus());
    QStringList sessionManagerSoFar;
    QStringList logindSoFar;
    for (int request = 1; request <= 2; ++request) {
        if (request == 2)
            QTest::qWait(1100);
        power.request(code);
        sessionManagerSoFar += sessionManagerCalls;
        logindSoFar += logindCalls;
        QTRY_COMPARE_WITH_TIMEOUT(sessionManager->calls(), sessionManagerSoFar, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(log->newCalls(), logindSoFar, 5000);
    }
    QTest::qWait(300);
    QCOMPARE(sessionManager->calls(), sessionManagerSoFar);
    QCOMPARE(log->newCalls(), logindSoFar); // logind is left alone where it is not asked
    QVERIFY2(WarningLog::soFar().isEmpty(), qPrintable(WarningLog::soFar().join('\n')));
}

void TestDbusPower::theSessionManagersAnswerHoweverLateItComes_data() {
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<MockMethods>("methods");
    QTest::addColumn<Code>("code");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<int>("answerMs"); // -1: when the test says so, after a few seconds

    struct Desktop {
        const char *name;
        QStringList otherMethods;
        const char *lateMethod; // "name in-signature out-signature"
        Code code;
        QStringList calls;
    };
    const QString inhibited = QStringLiteral("IsInhibited u b ret = True");
    const Desktop desktops[] = {
        {"GNOME", {inhibited}, "Shutdown - -", Code::PowerOff, {"IsInhibited 1", "Shutdown"}},
        {"MATE",
         {inhibited},
         "RequestReboot - -",
         Code::Reboot,
         {"IsInhibited 1", "RequestReboot"}},
        {"Plasma 6", {}, "logoutAndShutdown - -", Code::PowerOff, {"logoutAndShutdown"}},
        {"Plasma 5", {}, "logout iii -", Code::Reboot, {"logout 0 1 0"}},
        {"Xfce", {}, "Shutdown b -", Code::PowerOff, {"Shutdown True"}},
    };
    for (const Desktop &desktop : desktops) {
        for (const int answerMs : {900, 1100, 5000, -1}) {
            const QString body =
                answerMs < 0 ? answerOnceThere(answerNow()) : answerAfter(answerMs);
            const QString when = answerMs < 0 ? QStringLiteral("after a minute")
                                              : QStringLiteral("after %1 s").arg(answerMs / 1000.0);
            QTest::newRow(qPrintable(QStringLiteral("%1 answers %2").arg(desktop.name, when)))
                << QString::fromLatin1(desktop.name)
                << desktop.otherMethods +
                       MockMethods{QString::fromLatin1(desktop.lateMethod) + ' ' + body}
                << desktop.code << desktop.calls << answerMs;
        }
    }
}

// A session manager that has been sent the call may answer only once the user has dealt with its
// dialog ("some applications are busy"): exactly one call, to it, however late it answers, and
// none to logind. Until it answers the request is under way (asking again adds nothing); once it
// has, the next request is sent.
void TestDbusPower::theSessionManagersAnswerHoweverLateItComes() {
    QFETCH(QString, desktop);
    QFETCH(MockMethods, methods);
    QFETCH(Code, code);
    QFETCH(QStringList, calls);
    QFETCH(int, answerMs);

    const std::unique_ptr<SessionBusMock> sessionManager = startSessionManager(desktop, methods);
    QVERIFY(sessionManager);
    platform::DbusPower power(QDBusConnection::systemBus(), QDBusConnection::sessionBus());
    QElapsedTimer sinceRequest;
    power.request(code);
    sinceRequest.start();
    QTRY_COMPARE(sessionManager->calls(), calls);
    const bool heldByTheTest = answerMs < 0;
    if (heldByTheTest || answerMs > 2000) {
        QTest::qWait(1200);
        power.request(code); // still under way
    }
    const qint64 untilAnswer = (heldByTheTest ? 3000 : answerMs) - sinceRequest.elapsed();
    QTest::qWait(int(qMax<qint64>(0, untilAnswer)));
    QCOMPARE(log->newCalls(), QStringList());
    if (heldByTheTest) {
        QFile answer(answerNow());
        QVERIFY(answer.open(QIODevice::WriteOnly));
    }
    QTest::qWait(400); // its answer arrives
    QCOMPARE(sessionManager->calls(), calls);
    QCOMPARE(log->newCalls(), QStringList());

    power.request(code);
    QTRY_COMPARE(sessionManager->calls(), calls + calls);
    QTest::qWait(300);
    QCOMPARE(log->newCalls(), QStringList());
    QVERIFY2(WarningLog::soFar().isEmpty(), qPrintable(WarningLog::soFar().join('\n')));
}

// LXQt's methods declare no reply and send none: each request is sent once, nothing waits for an
// answer, and logind is never asked after it.
void TestDbusPower::lxqtIsSentEachCallWithoutAReply() {
    const std::unique_ptr<SessionBusMock> lxqt =
        startSessionManager(QStringLiteral("LXQt"), {"logout", "powerOff", "reboot"});
    QVERIFY(lxqt);
    platform::DbusPower power(QDBusConnection::systemBus(), QDBusConnection::sessionBus());
    QTest::qWait(300); // it has seen LXQt on the bus
    lxqt->hang();      // it answers nothing, not even the bus's own questions
    power.request(Code::PowerOff);
    power.request(Code::LogOff);
    QTest::qWait(1200);
    power.request(Code::PowerOff); // a later click: nothing of the first is under way
    QTest::qWait(1500);
    QCOMPARE(log->newCalls(), QStringList());
    lxqt->resume();
    const auto sorted = [&] {
        QStringList calls = lxqt->calls();
        calls.sort();
        return calls;
    };
    QTRY_COMPARE(sorted(), QStringList({"logout", "powerOff", "powerOff"}));
    QTest::qWait(300);
    QCOMPARE(log->newCalls(), QStringList());
    QVERIFY2(WarningLog::soFar().isEmpty(), qPrintable(WarningLog::soFar().join('\n')));
}

// The session managers present are watched from the start: one that comes later is asked, one
// that has gone is not.
void TestDbusPower::aSessionManagerThatComesOrGoesIsFollowed() {
    platform::DbusPower power(QDBusConnection::systemBus(), QDBusConnection::sessionBus());
    QTest::qWait(300); // it has looked at the bus: nobody there
    {
        const std::unique_ptr<SessionBusMock> plasma =
            startSessionManager(QStringLiteral("Plasma 6"), {"logoutAndShutdown"});
        QVERIFY(plasma);
        QTest::qWait(300);
        power.request(Code::PowerOff);
        QTRY_COMPARE(plasma->calls(), QStringList({"logoutAndShutdown"}));
        QTest::qWait(300);
        QCOMPARE(log->newCalls(), QStringList());
    }
    QTest::qWait(1100);
    power.request(Code::PowerOff);
    QTRY_COMPARE(log->newCalls(), QStringList({"PowerOff True"}));
    QVERIFY2(WarningLog::soFar().isEmpty(), qPrintable(WarningLog::soFar().join('\n')));
}

void TestDbusPower::logOffWithoutSessionManagerEndsTheOwnLogindSession() {
    platform::DbusPower power(QDBusConnection::systemBus(), QDBusConnection::sessionBus());
    power.request(Code::LogOff);
    QTRY_COMPARE(log->newCalls(), QStringList({QStringLiteral("GetSessionByPID %1").arg(getpid()),
                                               QStringLiteral("Terminate")}));
}

void TestDbusPower::repeatedRequests_data() {
    QTest::addColumn<bool>("logindHangs");
    // Each step: codes requested at once, then a pause in milliseconds.
    QTest::addColumn<QList<QPair<QList<Code>, int>>>("steps");
    QTest::addColumn<QStringList>("calls");
    using Steps = QList<QPair<QList<Code>, int>>;
    const QList<Code> hundred(100, Code::PowerOff);

    QTest::newRow("a hundred within a second")
        << false << Steps{{hundred, 300}, {hundred, 0}} << QStringList{"PowerOff True"};
    QTest::newRow("another code in the same second")
        << false << Steps{{hundred, 0}, {{Code::Reboot, Code::Suspend}, 0}}
        << QStringList{"PowerOff True", "Reboot True", "Suspend True"};
    // The clock stepped back into the set second makes the trigger ask again, more than a real
    // second after it asked first: it is asked again.
    QTest::newRow("clock stepped back into the set second")
        << false << Steps{{hundred, 1200}, {hundred, 0}}
        << QStringList{"PowerOff True", "PowerOff True"};
    // Each call could ask the user for a password once logind answers: one is enough, however
    // long logind takes (past D-Bus's default 25 s time-out, and past 30 s).
    Steps overHalfAMinute;
    for (int step = 0; step < 7; ++step)
        overHalfAMinute.append({{Code::Suspend, Code::PowerOff}, step < 6 ? 5200 : 0});
    QTest::newRow("hung logind, seven requests over 31 s")
        << true << overHalfAMinute << QStringList{"PowerOff True", "Suspend True"};
}

void TestDbusPower::repeatedRequests() {
    QFETCH(bool, logindHangs);
    using Steps = QList<QPair<QList<Code>, int>>;
    QFETCH(Steps, steps);
    QFETCH(QStringList, calls);

    std::unique_ptr<SessionBusMock> ownLogind;
    QDBusConnection systemBus = QDBusConnection::systemBus();
    if (logindHangs) {
        ownLogind = std::make_unique<SessionBusMock>(SessionBusMock::Logind());
        QVERIFY(ownLogind->isUp());
        systemBus = ownLogind->bus();
        ownLogind->hang();
    }
    platform::DbusPower power(systemBus, QDBusConnection::sessionBus());
    const RecordedReports reports(power);
    for (const auto &[codes, pauseMs] : steps) {
        for (Code code : codes)
            power.request(code);
        QTest::qWait(pauseMs);
    }
    // In any order: a shutdown asks the session bus first.
    const auto callsMade = [&] {
        QStringList made = ownLogind ? ownLogind->calls() : log->newCalls();
        made.sort();
        return made;
    };
    calls.sort();
    if (ownLogind)
        ownLogind->resume();
    QTRY_COMPARE(callsMade(), calls);
    QTest::qWait(300);
    QCOMPARE(callsMade(), calls);
    QVERIFY2(WarningLog::soFar().isEmpty(), qPrintable(WarningLog::soFar().join('\n')));
    QCOMPARE(reports.all().size(), 0);
}

// The system bus daemon restarted: the next request connects again and reaches logind.
void TestDbusPower::theSystemBusRestartedIsFoundAgain() {
    RestartingSystemBus systemBus;
    QVERIFY(systemBus.start());
    platform::DbusPower power(platform::ReconnectingBus::atAddress(systemBus.address()),
                              QDBusConnection::sessionBus());
    const RecordedReports reports(power);
    power.request(Code::Suspend);
    QTRY_COMPARE(systemBus.calls(), QStringList({"Suspend True"}));

    systemBus.stop();
    QTest::qWait(1100);
    QVERIFY(systemBus.start());
    for (Code code : {Code::Suspend, Code::PowerOff})
        power.request(code);
    QTRY_COMPARE(systemBus.calls(), QStringList({"Suspend True", "Suspend True", "PowerOff True"}));
    QVERIFY2(WarningLog::soFar().isEmpty(), qPrintable(WarningLog::soFar().join('\n')));
    QCOMPARE(reports.all().size(), 0);
}

// Requests each of `codes` a hundred times at once: each is refused, warned about once and reported
// once, with `reason`; a real second later it is tried, and refused, again.
void TestDbusPower::verifyRefusedOnceAndTriedAgain(platform::DbusPower &power,
                                                   const QList<Code> &codes,
                                                   const QString &warningPart,
                                                   const QString &reason) {
    const RecordedReports reports(power);
    for (int i = 0; i < 100; ++i)
        for (Code code : codes)
            power.request(code);
    QTRY_COMPARE(WarningLog::soFar().size(), codes.size());
    for (Code code : codes)
        QCOMPARE(
            WarningLog::soFar().filter(QStringLiteral("power action %1:").arg(int(code))).size(),
            1);
    for (const QString &warning : WarningLog::soFar())
        QVERIFY2(warning.contains(warningPart), qPrintable(warning));
    QCOMPARE(reports.all().size(), codes.size());
    for (Code code : codes)
        QVERIFY2(reports.all().contains(qMakePair(code, reason)),
                 qPrintable(reports.all().value(0).second));
    QTest::qWait(100);
    QCOMPARE(WarningLog::soFar().size(), codes.size());
    QCOMPARE(reports.all().size(), codes.size());
    // A real second later it may try again.
    QTest::qWait(1000);
    power.request(codes.at(0));
    QTRY_COMPARE(WarningLog::soFar().size(), codes.size() + 1);
    QTRY_COMPARE(reports.all().size(), codes.size() + 1);
    QCOMPARE(reports.all().last(), qMakePair(codes.at(0), reason));
}

void TestDbusPower::logindRefuses_data() {
    QTest::addColumn<QList<Code>>("codes");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("reason"); // what the failure report tells the user
    const QString accessDenied = QStringLiteral("org.freedesktop.DBus.Error.AccessDenied");
    const QString noRight = QStringLiteral("系统拒绝了这个操作（没有权限）。");
    QTest::newRow("access denied") << QList<Code>{Code::PowerOff} << accessDenied << noRight;
    // One warning for each, though they come within a second.
    QTest::newRow("access denied to three actions")
        << QList<Code>{Code::PowerOff, Code::Suspend, Code::Hibernate} << accessDenied << noRight;
    QTest::newRow("no password agent")
        << QList<Code>{Code::Reboot}
        << QStringLiteral("org.freedesktop.DBus.Error.InteractiveAuthorizationRequired")
        << QStringLiteral("系统要求输入密码确认，但没有可以询问密码的程序。");
    QTest::newRow("hibernation not supported")
        << QList<Code>{Code::Hibernate} << QStringLiteral("org.freedesktop.DBus.Error.NotSupported")
        << QStringLiteral("系统不支持冬眠。");
    QTest::newRow("sleep not supported")
        << QList<Code>{Code::Suspend}
        << QStringLiteral("org.freedesktop.login1.SleepVerbNotSupported")
        << QStringLiteral("系统不支持休眠。");
    QTest::newRow("another operation in progress")
        << QList<Code>{Code::Suspend}
        << QStringLiteral("org.freedesktop.login1.OperationInProgress")
        << QStringLiteral("系统正在进行另一个关机或休眠操作。");
    QTest::newRow("an error of its own")
        << QList<Code>{Code::PowerOff} << QStringLiteral("org.example.Strange")
        << QStringLiteral("系统没有执行这个操作（org.example.Strange）。");
}

void TestDbusPower::logindRefuses() {
    QFETCH(QList<Code>, codes);
    QFETCH(QString, error);
    QFETCH(QString, reason);
    const QString method[] = {{}, "PowerOff", "Reboot", {}, "Suspend", "Hibernate"};
    for (Code code : codes)
        setLogindMethod(method[int(code)], QStringLiteral("b"), QString(),
                        QStringLiteral("raise dbus.exceptions.DBusException('not allowed', "
                                       "name='%1')")
                            .arg(error));
    platform::DbusPower power(QDBusConnection::systemBus(), QDBusConnection::sessionBus());
    verifyRefusedOnceAndTriedAgain(power, codes, error, reason);
}

void TestDbusPower::noLogindOnTheSystemBus() {
    // The session bus has no logind on it.
    platform::DbusPower power(QDBusConnection::sessionBus(), QDBusConnection::sessionBus());
    verifyRefusedOnceAndTriedAgain(power, {Code::Reboot},
                                   QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"),
                                   QStringLiteral("系统的电源管理服务（logind）没有运行。"));
}

void TestDbusPower::noBusAtAll_data() {
    QTest::addColumn<Code>("code");
    QTest::newRow("sleep") << Code::Suspend;
    QTest::newRow("shut down") << Code::PowerOff;
    QTest::newRow("log off") << Code::LogOff;
}

void TestDbusPower::noBusAtAll() {
    QFETCH(Code, code);
    const QString nowhere = QStringLiteral("unix:path=") + m_files.filePath(QStringLiteral("none"));
    const QDBusConnection noSessionBus =
        QDBusConnection::connectToBus(nowhere, QStringLiteral("no-session-bus"));
    QVERIFY(!noSessionBus.isConnected());
    platform::DbusPower power(platform::ReconnectingBus::atAddress(nowhere), noSessionBus);
    verifyRefusedOnceAndTriedAgain(power, {code},
                                   QStringLiteral("no system bus: Failed to connect to socket"),
                                   QStringLiteral("无法连接系统总线。"));
}

void TestDbusPower::aSystemBusThatWentAwayIsReported() {
    DyingBus dyingBus;
    QVERIFY(dyingBus.connection().isConnected());
    const bool died = dyingBus.die();
    QVERIFY(died);
    platform::DbusPower power(dyingBus.connection(), QDBusConnection::sessionBus());
    verifyRefusedOnceAndTriedAgain(power, {Code::Hibernate},
                                   QStringLiteral("no system bus: the connection was lost"),
                                   QStringLiteral("无法连接系统总线。"));
}

// A log off that the session manager refuses is not forced through logind.
void TestDbusPower::theSessionManagerRefusesToLogOff() {
    const std::unique_ptr<SessionBusMock> plasma = startSessionManager(
        QStringLiteral("Plasma 6"), {"logout - - raise dbus.exceptions.DBusException('no', "
                                     "name='org.freedesktop.DBus.Error.AccessDenied')"});
    QVERIFY(plasma);
    platform::DbusPower power(QDBusConnection::systemBus(), QDBusConnection::sessionBus());
    verifyRefusedOnceAndTriedAgain(power, {Code::LogOff},
                                   QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
                                   QStringLiteral("会话管理器拒绝了请求。"));
    QCOMPARE(plasma->calls(), QStringList({"logout", "logout"}));
    QCOMPARE(log->newCalls(), QStringList());
}

// A session manager that had the call and left the bus without answering may be ending the
// session: logind is not asked to cut that short, and the user is told.
void TestDbusPower::aSessionManagerThatLeavesWithoutAnsweringIsNotOverruled() {
    const std::unique_ptr<SessionBusMock> xfce =
        startSessionManager(QStringLiteral("Xfce"), {"Shutdown b - os._exit(0)"});
    QVERIFY(xfce);
    platform::DbusPower power(QDBusConnection::systemBus(), QDBusConnection::sessionBus());
    const RecordedReports reports(power);
    power.request(Code::PowerOff);
    QTRY_COMPARE(reports.all().size(), 1);
    QCOMPARE(reports.all().at(0),
             qMakePair(Code::PowerOff, QStringLiteral("会话管理器没有回应。")));
    QCOMPARE(xfce->calls(), QStringList({"Shutdown True"}));
    QTest::qWait(300);
    QCOMPARE(log->newCalls(), QStringList());
    QCOMPARE(WarningLog::soFar().size(), 1);
}

QTEST_MAIN(TestDbusPower)
#include "tst_dbus_power.moc"
