// The power back-end against python3-dbusmock's logind on the test environment's system bus and
// mock session managers on its session bus.

#include "dbus_mock.h"
#include "fake_clock.h"
#include "platform/freedesktop/dbus_power.h"
#include "test_environment.h"
#include "warning_log.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QTest>
#include <unistd.h>

namespace {

const QString logind = QStringLiteral("org.freedesktop.login1");
const QString logindPath = QStringLiteral("/org/freedesktop/login1");
const QString manager = QStringLiteral("org.freedesktop.login1.Manager");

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
        setLogindMethod(QStringLiteral("PowerOff"), QStringLiteral("b"), QString(), QString());
    }

    void logindActions_data();
    void logindActions();
    void logOffThroughTheSessionManagerPresent_data();
    void logOffThroughTheSessionManagerPresent();
    void logOffWithoutSessionManagerEndsTheOwnLogindSession();
    void oneCallPerCodePerSecond();
    void failuresAreWarnedOnceAndSurvived_data();
    void failuresAreWarnedOnceAndSurvived();

private:
    static void setLogindMethod(const QString &name, const QString &in, const QString &out,
                                const QString &code) {
        callMock(QDBusConnection::systemBus(), logind, logindPath, QStringLiteral("AddMethod"),
                 {manager, name, in, out, code});
    }

    FakeClock clock;
    std::unique_ptr<MockLog> log;
    std::unique_ptr<WarningLog> m_warnings;
};

void TestDbusPower::initTestCase() {
    REQUIRE_TEST_BUSES();
    QVERIFY(QDBusConnection::systemBus().isConnected());
    // The logind template has no sessions and no GetSessionByPID: give it the program's own.
    callMock(
        QDBusConnection::systemBus(), logind, logindPath, QStringLiteral("AddSession"),
        {QStringLiteral("c1"), QStringLiteral("seat0"), uint(1000), QStringLiteral("user"), true});
    setLogindMethod(QStringLiteral("GetSessionByPID"), QStringLiteral("u"), QStringLiteral("o"),
                    QStringLiteral("ret = dbus.ObjectPath('/org/freedesktop/login1/session/c1')"));
}

void TestDbusPower::logindActions_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("call");
    QTest::newRow("1 shut down") << 1 << QStringLiteral("PowerOff True");
    QTest::newRow("2 restart") << 2 << QStringLiteral("Reboot True");
    QTest::newRow("4 sleep") << 4 << QStringLiteral("Suspend True");
    QTest::newRow("5 hibernate") << 5 << QStringLiteral("Hibernate True");
}

void TestDbusPower::logindActions() {
    QFETCH(int, code);
    QFETCH(QString, call);
    platform::DbusPower power(clock, QDBusConnection::systemBus(), QDBusConnection::sessionBus());
    power.request(code);
    QTRY_COMPARE(log->newCalls(), QStringList({call}));
    QVERIFY(WarningLog::soFar().isEmpty());
}

void TestDbusPower::logOffThroughTheSessionManagerPresent_data() {
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("interface");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("signature");
    QTest::addColumn<QString>("call");
    auto row = [](const char *desktop, const char *service, const char *path, const char *interface,
                  const char *method, const char *signature, const char *call) {
        QTest::newRow(desktop) << QString::fromUtf8(service) << QString::fromUtf8(path)
                               << QString::fromUtf8(interface) << QString::fromUtf8(method)
                               << QString::fromUtf8(signature) << QString::fromUtf8(call);
    };
    row("GNOME", "org.gnome.SessionManager", "/org/gnome/SessionManager",
        "org.gnome.SessionManager", "Logout", "u", "Logout 1");
    row("Plasma 6", "org.kde.Shutdown", "/Shutdown", "org.kde.Shutdown", "logout", "", "logout");
    row("Plasma 5", "org.kde.ksmserver", "/KSMServer", "org.kde.KSMServerInterface", "logout",
        "iii", "logout 0 0 0");
    row("Xfce", "org.xfce.SessionManager", "/org/xfce/SessionManager", "org.xfce.Session.Manager",
        "Logout", "bb", "Logout False True");
    row("MATE", "org.mate.SessionManager", "/org/mate/SessionManager", "org.mate.SessionManager",
        "Logout", "u", "Logout 1");
    row("LXQt", "org.lxqt.session", "/LXQtSession", "org.lxqt.session", "logout", "", "logout");
}

void TestDbusPower::logOffThroughTheSessionManagerPresent() {
    QFETCH(QString, service);
    QFETCH(QString, path);
    QFETCH(QString, interface);
    QFETCH(QString, method);
    QFETCH(QString, signature);
    QFETCH(QString, call);

    SessionBusMock sessionManager(service, path, interface);
    QVERIFY(sessionManager.isUp());
    QVERIFY(sessionManager.addMethod(interface, method, signature));
    platform::DbusPower power(clock, QDBusConnection::systemBus(), QDBusConnection::sessionBus());
    power.request(3);
    QTRY_VERIFY(sessionManager.calls().contains(call));
    QTest::qWait(100);
    QVERIFY(log->newCalls().isEmpty()); // logind is left alone
    QVERIFY2(WarningLog::soFar().isEmpty(), qPrintable(WarningLog::soFar().join('\n')));
}

void TestDbusPower::logOffWithoutSessionManagerEndsTheOwnLogindSession() {
    platform::DbusPower power(clock, QDBusConnection::systemBus(), QDBusConnection::sessionBus());
    power.request(3);
    QTRY_COMPARE(log->newCalls(), QStringList({QStringLiteral("GetSessionByPID %1").arg(getpid()),
                                               QStringLiteral("Terminate")}));
}

void TestDbusPower::oneCallPerCodePerSecond() {
    platform::DbusPower power(clock, QDBusConnection::systemBus(), QDBusConnection::sessionBus());
    clock.now = QDateTime(QDate(2026, 12, 20), QTime(22, 30, 0));
    for (int i = 0; i < 100; ++i)
        power.request(1);
    QTRY_COMPARE(log->newCalls().size(), 1);
    QTest::qWait(200);
    QCOMPARE(log->newCalls().size(), 1);
    clock.now = clock.now.addSecs(1);
    for (int i = 0; i < 100; ++i)
        power.request(1);
    power.request(2); // another code in the same second has its own call
    QTRY_COMPARE(log->newCalls(), QStringList({"PowerOff True", "PowerOff True", "Reboot True"}));
}

void TestDbusPower::failuresAreWarnedOnceAndSurvived_data() {
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("warningPart");
    QTest::newRow("logind refuses") << QStringLiteral("refusal") << 1
                                    << QStringLiteral("org.freedesktop.DBus.Error.AccessDenied");
    QTest::newRow("no logind") << QStringLiteral("no logind") << 2
                               << QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown");
    QTest::newRow("no system bus") << QStringLiteral("no bus") << 4 << QStringLiteral("no bus");
    QTest::newRow("log off with no bus at all")
        << QStringLiteral("no bus") << 3 << QStringLiteral("no bus");
}

void TestDbusPower::failuresAreWarnedOnceAndSurvived() {
    QFETCH(QString, failure);
    QFETCH(int, code);
    QFETCH(QString, warningPart);

    QDBusConnection systemBus = QDBusConnection::systemBus();
    QDBusConnection sessionBus = QDBusConnection::sessionBus();
    if (failure == QLatin1String("refusal")) {
        setLogindMethod(QStringLiteral("PowerOff"), QStringLiteral("b"), QString(),
                        QStringLiteral("raise dbus.exceptions.DBusException('not allowed', "
                                       "name='org.freedesktop.DBus.Error.AccessDenied')"));
    } else if (failure == QLatin1String("no logind")) {
        systemBus = QDBusConnection::sessionBus(); // a bus without logind on it
    } else {
        systemBus = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                  QStringLiteral("no-such-bus"));
        sessionBus = systemBus;
        QVERIFY(!systemBus.isConnected());
    }

    platform::DbusPower power(clock, systemBus, sessionBus);
    for (int i = 0; i < 100; ++i)
        power.request(code);
    QTRY_COMPARE(WarningLog::soFar().size(), 1);
    QVERIFY2(WarningLog::soFar().at(0).contains(QStringLiteral("power action %1").arg(code)),
             qPrintable(WarningLog::soFar().at(0)));
    QVERIFY2(WarningLog::soFar().at(0).contains(warningPart),
             qPrintable(WarningLog::soFar().at(0)));
    QTest::qWait(100);
    QCOMPARE(WarningLog::soFar().size(), 1);
    // The next second may try again.
    clock.now = clock.now.addSecs(1);
    power.request(code);
    QTRY_COMPARE(WarningLog::soFar().size(), 2);
}

QTEST_MAIN(TestDbusPower)
#include "tst_dbus_power.moc"
