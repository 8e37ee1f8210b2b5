// The power back-end against python3-dbusmock's logind on the test environment's system bus, and
// against mock session managers and logind mocks of its own on its session bus.

#include "dbus_mock.h"
#include "platform/freedesktop/dbus_power.h"
#include "test_environment.h"
#include "warning_log.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QProcess>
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
    struct Desktop {
        const char *name;
        const char *service;
        const char *path;
        const char *interface;
    };
    static const Desktop desktops[] = {
        {"GNOME", "org.gnome.SessionManager", "/org/gnome/SessionManager",
         "org.gnome.SessionManager"},
        {"MATE", "org.gnome.SessionManager", "/org/gnome/SessionManager",
         "org.gnome.SessionManager"},
        {"MATE before 1.11", "org.mate.SessionManager", "/org/mate/SessionManager",
         "org.mate.SessionManager"},
        {"Plasma 6", "org.kde.Shutdown", "/Shutdown", "org.kde.Shutdown"},
        {"Plasma 5", "org.kde.ksmserver", "/KSMServer", "org.kde.KSMServerInterface"},
        {"Xfce", "org.xfce.SessionManager", "/org/xfce/SessionManager", "org.xfce.Session.Manager"},
        {"LXQt", "org.lxqt.session", "/LXQtSession", "org.lxqt.session"},
    };
    for (const Desktop &known : desktops) {
        if (desktop != QLatin1String(known.name))
            continue;
        const QString interface = QString::fromLatin1(known.interface);
        auto mock = std::make_unique<SessionBusMock>(QString::fromLatin1(known.service),
                                                     QString::fromLatin1(known.path), interface);
        if (!mock->isUp())
            return nullptr;
        for (const QString &method : methods) {
            const QStringList parts = method.split(QLatin1Char(' '));
            const QString in = parts.value(1) == QLatin1String("-") ? QString() : parts.value(1);
            const QString out = parts.value(2) == QLatin1String("-") ? QString() : parts.value(2);
            if (!mock->addMethod(interface, parts.value(0), in, out, parts.mid(3).join(' ')))
                return nullptr;
        }
        return mock;
    }
    return nullptr;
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

} // namespace

class TestDbusPower : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() {
        log = std::make_unique<MockLog>(qEnvironmentVariable("DODUVAR_TEST_LOGIND_LOG"));
        m_warnings = std::make_unique<WarningLog>();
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
    void logOffWithoutSessionManagerEndsTheOwnLogindSession();
    void repeatedRequests_data();
    void repeatedRequests();
    void failuresAreWarnedOnceAndSurvived_data();
    void failuresAreWarnedOnceAndSurvived();

private:
    static void setLogindMethod(const QString &name, const QString &in, const QString &out,
                                const QString &code) {
        callMock(QDBusConnection::systemBus(), logind, logindPath, QStringLiteral("AddMethod"),
                 {manager, name, in, out, code});
    }

    std::unique_ptr<MockLog> log;
    std::unique_ptr<WarningLog> m_warnings;
};

void TestDbusPower::initTestCase() {
    REQUIRE_TEST_BUSES();
    QVERIFY(QDBusConnection::systemBus().isConnected());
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
    QTest::addColumn<bool>("hangs");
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
        QTest::newRow(name) << desktop << methods << false << code << sessionManagerCalls
                            << logindCalls;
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
    QTest::newRow("Xfce does not answer")
        << QStringLiteral("Xfce") << xfce << true << Code::PowerOff << QStringList()
        << QStringList{"PowerOff True"};
}

// Shut down, restart and log off through each desktop's session manager, from mocks of their
// published interfaces; logind is left alone where the session manager takes the action.
void TestDbusPower::throughTheSessionManagerPresent() {
    QFETCH(QString, desktop);
    QFETCH(MockMethods, methods);
    QFETCH(bool, hangs);
    QFETCH(Code, code);
    QFETCH(QStringList, sessionManagerCalls);
    QFETCH(QStringList, logindCalls);

    const std::unique_ptr<SessionBusMock> sessionManager = startSessionManager(desktop, methods);
    QVERIFY(sessionManager);
    if (hangs)
        sessionManager->hang();
    platform::DbusPower power(QDBusConnection::systemBus(), QDBusConnection::sessionBus());
    power.request(code);
    if (!logindCalls.isEmpty()) {
        QTRY_COMPARE_WITH_TIMEOUT(log->newCalls(), logindCalls, 5000);
    } else {
        QTRY_COMPARE(sessionManager->calls(), sessionManagerCalls);
        QTest::qWait(300);
        QCOMPARE(log->newCalls(), QStringList()); // logind is left alone
    }
    if (hangs)
        sessionManager->resume();
    else
        QVERIFY2(sessionManager->calls() == sessionManagerCalls,
                 qPrintable(sessionManager->calls().join(QStringLiteral(" | "))));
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
    // Each call could ask the user for a password once logind answers: one is enough.
    QTest::newRow("hung logind, five requests over five seconds") << true
                                                                  << Steps{{{Code::Suspend}, 1100},
                                                                           {{Code::Suspend}, 1100},
                                                                           {{Code::Suspend}, 1100},
                                                                           {{Code::Suspend}, 1100},
                                                                           {{Code::Suspend}, 0}}
                                                                  << QStringList{"Suspend True"};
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
}

void TestDbusPower::failuresAreWarnedOnceAndSurvived_data() {
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QList<Code>>("codes");
    QTest::addColumn<QString>("warningPart");
    QTest::addColumn<QString>("reason"); // what the failure report tells the user
    const QString refused = QStringLiteral("系统不允许这样做（没有权限）。");
    const QString noBus = QStringLiteral("无法连接系统的消息总线。");
    QTest::newRow("logind refuses")
        << QStringLiteral("refusal") << QList<Code>{Code::PowerOff}
        << QStringLiteral("org.freedesktop.DBus.Error.AccessDenied") << refused;
    // One warning for each, though they come within a second.
    QTest::newRow("logind refuses three actions")
        << QStringLiteral("refusal") << QList<Code>{Code::PowerOff, Code::Suspend, Code::Hibernate}
        << QStringLiteral("org.freedesktop.DBus.Error.AccessDenied") << refused;
    QTest::newRow("no logind") << QStringLiteral("no logind") << QList<Code>{Code::Reboot}
                               << QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown")
                               << QStringLiteral("找不到系统的电源管理服务。");
    QTest::newRow("no system bus")
        << QStringLiteral("no bus") << QList<Code>{Code::Suspend}
        << QStringLiteral("no system bus: Failed to connect to socket") << noBus;
    QTest::newRow("log off with no bus at all")
        << QStringLiteral("no bus") << QList<Code>{Code::LogOff}
        << QStringLiteral("no system bus: Failed to connect to socket") << noBus;
    QTest::newRow("the system bus goes away")
        << QStringLiteral("bus dies") << QList<Code>{Code::Hibernate}
        << QStringLiteral("no system bus: the connection was lost") << noBus;
}

void TestDbusPower::failuresAreWarnedOnceAndSurvived() {
    QFETCH(QString, failure);
    QFETCH(QList<Code>, codes);
    QFETCH(QString, warningPart);
    QFETCH(QString, reason);

    QDBusConnection systemBus = QDBusConnection::systemBus();
    QDBusConnection sessionBus = QDBusConnection::sessionBus();
    std::unique_ptr<DyingBus> dyingBus;
    if (failure == QLatin1String("refusal")) {
        for (const char *method : {"PowerOff", "Suspend", "Hibernate"})
            setLogindMethod(QString::fromLatin1(method), QStringLiteral("b"), QString(),
                            QStringLiteral("raise dbus.exceptions.DBusException('not allowed', "
                                           "name='org.freedesktop.DBus.Error.AccessDenied')"));
    } else if (failure == QLatin1String("no logind")) {
        systemBus = QDBusConnection::sessionBus(); // a bus without logind on it
    } else if (failure == QLatin1String("bus dies")) {
        dyingBus = std::make_unique<DyingBus>();
        QVERIFY(dyingBus->connection().isConnected());
        const bool died = dyingBus->die();
        QVERIFY(died);
        systemBus = dyingBus->connection();
    } else {
        systemBus = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                  QStringLiteral("no-such-bus"));
        sessionBus = systemBus;
        QVERIFY(!systemBus.isConnected());
    }

    platform::DbusPower power(systemBus, sessionBus);
    QList<QPair<Code, QString>> reports;
    power.setFailureReport([&reports](Code code, const QString &why) {
        reports.append({code, why});
    });
    for (int i = 0; i < 100; ++i)
        for (Code code : codes)
            power.request(code);
    QTRY_COMPARE(WarningLog::soFar().size(), codes.size());
    // One report for each request that reached the bus, in the user's words.
    QCOMPARE(reports.size(), codes.size());
    for (Code code : codes)
        QVERIFY(reports.contains(qMakePair(code, reason)));
    for (Code code : codes)
        QCOMPARE(
            WarningLog::soFar().filter(QStringLiteral("power action %1:").arg(int(code))).size(),
            1);
    for (const QString &warning : WarningLog::soFar())
        QVERIFY2(warning.contains(warningPart), qPrintable(warning));
    QTest::qWait(100);
    QCOMPARE(WarningLog::soFar().size(), codes.size());
    // A real second later it may try again.
    QTest::qWait(1000);
    power.request(codes.at(0));
    QTRY_COMPARE(WarningLog::soFar().size(), codes.size() + 1);
    QCOMPARE(reports.size(), codes.size() + 1);
}

QTEST_MAIN(TestDbusPower)
#include "tst_dbus_power.moc"
