// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The notifications back-end against python3-dbusmock's notification server, on a bus of the
// test's own (the test environment's session bus has a server of its own).

#include "platform/freedesktop/dbus_notifications.h"
#include "test_environment.h"
#include "warning_log.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using platform::DbusNotifications;
using platform::Notifications;

namespace {

// Also the name of the interface: emitSignal() and the forged signal pass it as such.
const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");

// A bus daemon of the test's own, that starts no service (a desktop's notification server
// installed on the machine would otherwise be started for the name).
class PrivateBus {
public:
    // Leaves the address empty if the configuration cannot be written or the daemon prints nothing
    // within 10 s; init() fails the test then.
    PrivateBus() {
        QFile config(m_dir.filePath(QStringLiteral("bus.conf")));
        if (!config.open(QIODevice::WriteOnly))
            return;
        config.write(
            R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)");
        // Closing flushes the text to disk before the daemon reads it.
        config.close();
        // With --nofork the daemon stays our child process, so terminate() reaches it;
        // --print-address=1 writes the address to standard output, where it is read below.
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--config-file=") + config.fileName(),
                        QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                        QStringLiteral("--print-address=1")});
        if (m_daemon.waitForReadyRead(10'000))
            m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
    }
    ~PrivateBus() {
        // Connections are kept by name for the whole process. Without this, the next bus's
        // connection() would be handed the old connection to a daemon that has ended.
        QDBusConnection::disconnectFromBus(QStringLiteral("notifications-test"));
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }
    QString address() const { return m_address; }
    // The first call connects; later ones get the same connection by its name, so the back-end,
    // the mock's helper calls and the forged signal all share one sender on the bus.
    QDBusConnection connection() const {
        return QDBusConnection::connectToBus(m_address, QStringLiteral("notifications-test"));
    }

private:
    // Declared before the process, so it is destroyed after it and the configuration outlives the
    // daemon.
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
};

// dbusmock's notification_daemon template on `bus`, offering `capabilities`.
class MockServer {
public:
    // Starts the server and waits until the notification name has an owner. It gives up after 20
    // s, or as soon as the process has ended, and leaves isUp() false.
    MockServer(const PrivateBus &bus, const QString &capabilities)
        : m_bus(bus.connection()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Replaces the inherited address, so that the mock takes the name on the private bus and
        // not on the test environment's.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral("-m"), QStringLiteral("dbusmock"),
                         QStringLiteral("--template"), QStringLiteral("notification_daemon"),
                         QStringLiteral("-p"),
                         QStringLiteral("{\"capabilities\": \"%1\"}").arg(capabilities),
                         QStringLiteral("-l"), m_dir.filePath(QStringLiteral("calls.log"))});
        QDeadlineTimer deadline(20'000);
        while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
            // While nobody owns the name the reply is an error, whose value is an empty string.
            m_uniqueName = m_bus.interface()->serviceOwner(service).value();
            if (!m_uniqueName.isEmpty())
                break;
            // Runs the event loop between attempts instead of spinning.
            QTest::qWait(20);
        }
    }
    ~MockServer() { stop(); }
    void stop() {
        m_process.terminate();
        m_process.waitForFinished(5000);
    }

    // Tells whether the server came up at all: the name is kept from the start and is not cleared
    // by stop().
    bool isUp() const { return !m_uniqueName.isEmpty(); }
    // The calls that reached it, without time stamps.
    QStringList calls() const {
        QFile file(m_dir.filePath(QStringLiteral("calls.log")));
        // No log file counts as no calls, so tests can poll from the start.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList calls;
        for (const QByteArray &line : file.readAll().split('\n')) {
            // A line such as "12.5 CloseNotification 1" becomes "CloseNotification 1". Lines
            // without a space are dropped, among them the empty piece after the last line break.
            if (const qsizetype space = line.indexOf(' '); space > 0)
                calls.append(QString::fromUtf8(line.mid(space + 1)));
        }
        return calls;
    }
    QStringList callsOf(const QString &method) const {
        // Anchored, and followed by a space or the end: "GetCapabilities" matches without
        // arguments, "Notify" matches with them, and a longer method name that merely begins the
        // same does not.
        return calls().filter(QRegularExpression(QStringLiteral("^%1( |$)").arg(method)));
    }
    // From now on the server answers `method` only once the test has called release(): with
    // `answer` (Python, setting `ret`), but not before, however fast or slow the machine.
    bool answerOnRelease(const QString &method, const QString &inSignature,
                         const QString &outSignature, const QString &answer) {
        // This loop goes in front of `answer` in the method's Python body, so the reply is held
        // until the file exists.
        const QString waitForRelease =
            QStringLiteral("while not os.path.exists('%1'): time.sleep(0.02)\n").arg(releaseFile());
        QDBusMessage call = QDBusMessage::createMethodCall(
            service, path, QStringLiteral("org.freedesktop.DBus.Mock"),
            QStringLiteral("AddMethod"));
        call << QStringLiteral("org.freedesktop.Notifications") << method << inSignature
             << outSignature << waitForRelease + answer;
        // False if the mock answers with an error or not within 10 s; the method cannot be relied
        // on to wait then.
        return m_bus.call(call, QDBus::Block, 10'000).type() == QDBusMessage::ReplyMessage;
    }
    void release() {
        // Only the file's existence counts, so it stays empty. It is not removed again, so later
        // calls of the method are answered without waiting.
        QFile file(releaseFile());
        file.open(QIODevice::WriteOnly);
    }
    // The server sends a signal of its interface.
    void emitSignal(const QString &name, const QString &signature, const QVariantList &arguments) {
        QVariantList wrapped;
        for (const QVariant &argument : arguments)
            wrapped.append(QVariant::fromValue(QDBusVariant(argument)));
        QDBusMessage call = QDBusMessage::createMethodCall(
            service, path, QStringLiteral("org.freedesktop.DBus.Mock"),
            QStringLiteral("EmitSignal"));
        call << service << name << signature << wrapped;
        // Returns once the mock has replied. Our side handles the signal itself in the event loop,
        // so tests wait after this call before they count.
        m_bus.call(call, QDBus::Block, 10'000);
    }

private:
    QString releaseFile() const { return m_dir.filePath(QStringLiteral("release")); }

    QDBusConnection m_bus;
    // Holds both the call log and the release file, so each server starts with no calls and
    // nothing released.
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_uniqueName;
};

// A critical notice; an empty `action` makes one that offers no button.
Notifications::Notice warning(const QString &action = QStringLiteral("取消定时")) {
    return {QStringLiteral("即将关机"), QStringLiteral("将在 22时30分00秒 关机。"),
            Notifications::Urgency::Critical, action};
}

} // namespace

class TestDbusNotifications : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test and every data row, so no server, name owner or connection is carried
    // over from the one before.
    void init() {
        bus = std::make_unique<PrivateBus>();
        QVERIFY(!bus->address().isEmpty());
    }
    void cleanup() { bus.reset(); }

    void showsWithWhatTheServerNeeds_data();
    void showsWithWhatTheServerNeeds();
    void closesAndReplacesOnlyItsOwn();
    void closedBeforeTheServerAnswered_data();
    void closedBeforeTheServerAnswered();
    void signalsCountOnlyForOurIdsFromTheServer();
    void withoutServerOneWarningAndNothingElse();

private:
    std::unique_ptr<DbusNotifications> notifications() {
        // The back-end gets a function that yields the connection. It reads `bus` when called, so
        // the object must be gone before cleanup() resets the bus; the tests keep it in a local
        // variable.
        auto made = std::make_unique<DbusNotifications>([this] { return bus->connection(); });
        return made;
    }
    std::unique_ptr<PrivateBus> bus;
};

void TestDbusNotifications::showsWithWhatTheServerNeeds_data() {
    QTest::addColumn<QString>("capabilities");
    QTest::addColumn<QString>("action");
    // The action list as the mock logs it, key first and label second; "[]" where none is sent,
    // either because the server does not offer actions or because the notice has none.
    QTest::addColumn<QString>("actionsSent");
    // The id the program announced (desktop_identity): the entry's once installed, else its name.
    QTest::addColumn<QString>("announcedId");
    QTest::newRow("a server with actions")
        << QStringLiteral("body actions") << QStringLiteral("取消定时")
        << QStringLiteral("[\"doduvar-action\", \"取消定时\"]")
        << QStringLiteral("org.doduvar.Doduvar");
    QTest::newRow("a server without actions")
        << QStringLiteral("body") << QStringLiteral("取消定时") << QStringLiteral("[]")
        << QStringLiteral("org.doduvar.Doduvar");
    QTest::newRow("a notice without an action, run uninstalled")
        << QStringLiteral("body actions") << QString() << QStringLiteral("[]")
        << QStringLiteral("Doduvar");
}

void TestDbusNotifications::showsWithWhatTheServerNeeds() {
    QFETCH(QString, capabilities);
    QFETCH(QString, action);
    QFETCH(QString, actionsSent);
    QFETCH(QString, announcedId);
    // Global to the process, so it is set in each row, before show(), for the desktop-entry hint
    // checked below.
    QGuiApplication::setDesktopFileName(announcedId);
    MockServer server(*bus, capabilities);
    QVERIFY(server.isUp());
    auto notifications = this->notifications();
    notifications->show(warning(action));
    // show() does not wait for the server, so the log is polled until the call turns up.
    QTRY_COMPARE(server.callsOf(QStringLiteral("Notify")).size(), 1);
    const QString notify = server.callsOf(QStringLiteral("Notify")).at(0);
    // The 0 after the program's name says that no earlier notification is replaced. The icon stays
    // "org.doduvar.Doduvar" even in the row that announces "Doduvar"; only the hint follows the
    // announced id.
    QVERIFY2(notify.startsWith(QStringLiteral("Notify \"Doduvar\" 0 \"org.doduvar.Doduvar\" "
                                              "\"即将关机\" \"将在 22时30分00秒 关机。\" ") +
                               actionsSent),
             qPrintable(notify));
    // No expiry; critical; the desktop entry.
    QVERIFY2(notify.endsWith(QStringLiteral(" 0")), qPrintable(notify));
    QVERIFY2(notify.contains(QStringLiteral("\"urgency\": 2")), qPrintable(notify));
    QVERIFY2(notify.contains(QStringLiteral("\"desktop-entry\": \"%1\"").arg(announcedId)),
             qPrintable(notify));
    // Asked only when there is an action to offer.
    QCOMPARE(server.callsOf(QStringLiteral("GetCapabilities")).size(), action.isEmpty() ? 0 : 1);
}

// Follows one server id through show, replace and close, then changes the server, after which the
// ids given by the old one must not be used.
void TestDbusNotifications::closesAndReplacesOnlyItsOwn() {
    auto server = std::make_unique<MockServer>(*bus, QStringLiteral("body actions"));
    QVERIFY(server->isUp());
    auto notifications = this->notifications();
    const Notifications::Id first = notifications->show(warning());
    QTRY_COMPARE(server->callsOf(QStringLiteral("Notify")).size(), 1);
    // The log shows that the call arrived, not that its reply is back. The pause lets the reply
    // bring the server's id, which the replacement needs.
    QTest::qWait(50);
    // Passing `first` asks to replace it: the server gave that notice id 1, so the next Notify
    // carries 1 where the first carried 0.
    const Notifications::Id second = notifications->show(warning(QString()), first);
    QTRY_COMPARE(server->callsOf(QStringLiteral("Notify")).size(), 2);
    QVERIFY2(server->callsOf(QStringLiteral("Notify"))
                 .at(1)
                 .startsWith(QStringLiteral("Notify \"Doduvar\" 1 ")),
             qPrintable(server->callsOf(QStringLiteral("Notify")).at(1)));
    QTest::qWait(50);
    notifications->close(second);
    // The replacement kept the server's id, so closing `second` withdraws number 1.
    QTRY_COMPARE(server->callsOf(QStringLiteral("CloseNotification")),
                 QStringList{QStringLiteral("CloseNotification 1")});
    notifications->close(second);
    notifications->close(first);

    // A server that takes the name over never has another program's notification closed by ours.
    const Notifications::Id third = notifications->show(warning(QString()));
    QTRY_COMPARE(server->callsOf(QStringLiteral("Notify")).size(), 3);
    QTest::qWait(50);
    // The old server must be gone before the next one starts; otherwise isUp() could find the old
    // owner of the name and be true for the wrong server.
    server.reset();
    MockServer next(*bus, QStringLiteral("body"));
    QVERIFY(next.isUp());
    notifications->close(third);
    // `third` was numbered by the server that left, so this must go out as a new notification,
    // with 0 as the id to replace.
    notifications->show(warning(QString()), third);
    QTRY_COMPARE(next.callsOf(QStringLiteral("Notify")).size(), 1);
    QVERIFY2(next.callsOf(QStringLiteral("Notify"))
                 .at(0)
                 .startsWith(QStringLiteral("Notify \"Doduvar\" 0 ")),
             qPrintable(next.calls().join('\n')));
    // A call that must not come cannot be polled for, so the test allows it 200 ms to arrive.
    QTest::qWait(200);
    QCOMPARE(next.callsOf(QStringLiteral("CloseNotification")), QStringList());
}

void TestDbusNotifications::closedBeforeTheServerAnswered_data() {
    QTest::addColumn<QString>("action");
    // The four strings are passed in this order to answerOnRelease().
    QTest::addColumn<QStringList>("lateMethod"); // name, signatures in and out, the answer
    // Expected number of Notify calls and of CloseNotification calls alike: 0 and 0 if nothing was
    // shown, 1 and 1 if the notice was shown and then withdrawn.
    QTest::addColumn<int>("notifyCalls");
    // Closed while the server is asked what it offers: never shown.
    QTest::newRow("with an action")
        << QStringLiteral("取消定时")
        << QStringList{"GetCapabilities", "", "as", "ret = ['body', 'actions']"} << 0;
    // Closed while it is being shown: withdrawn once the server has given its id.
    QTest::newRow("without") << QString() << QStringList{"Notify", "susssasa{sv}i", "u", "ret = 1"}
                             << 1;
}

void TestDbusNotifications::closedBeforeTheServerAnswered() {
    QFETCH(QString, action);
    QFETCH(QStringList, lateMethod);
    QFETCH(int, notifyCalls);
    MockServer server(*bus, QStringLiteral("body actions"));
    QVERIFY(server.isUp());
    // Has to be in place before show(), or the template's own method would answer at once.
    QVERIFY(server.answerOnRelease(lateMethod.at(0), lateMethod.at(1), lateMethod.at(2),
                                   lateMethod.at(3)));
    auto notifications = this->notifications();
    // Closed in the same statement, before the event loop can deliver any reply, so the back-end
    // cannot know a server id yet.
    notifications->close(notifications->show(warning(action)));
    // Released only after the held call has reached the server, which fixes the order: call,
    // close, answer.
    QTRY_COMPARE(server.callsOf(lateMethod.at(0)).size(), 1);
    server.release();
    // With an expected count of 0 this holds at once, so the checks after the pause are the ones
    // that catch a late call.
    QTRY_COMPARE(server.callsOf(QStringLiteral("CloseNotification")).size(), notifyCalls);
    QTest::qWait(200);
    QCOMPARE(server.callsOf(QStringLiteral("Notify")).size(), notifyCalls);
    QCOMPARE(server.callsOf(QStringLiteral("CloseNotification")).size(), notifyCalls);
}

void TestDbusNotifications::signalsCountOnlyForOurIdsFromTheServer() {
    MockServer server(*bus, QStringLiteral("body actions"));
    QVERIFY(server.isUp());
    auto notifications = this->notifications();
    QSignalSpy invoked(notifications.get(), &Notifications::actionInvoked);
    QSignalSpy closed(notifications.get(), &Notifications::closed);
    // This is the program's own id; the server numbers the same notice 1. Signals arrive with the
    // server's number and must come out with this one.
    const Notifications::Id id = notifications->show(warning());
    QTRY_COMPARE(server.callsOf(QStringLiteral("Notify")).size(), 1);
    QTest::qWait(50);

    // Not ours: another id, another action, and the right id from someone who is not the server.
    server.emitSignal(QStringLiteral("ActionInvoked"), QStringLiteral("us"),
                      {uint(7), DbusNotifications::actionKey});
    server.emitSignal(QStringLiteral("ActionInvoked"), QStringLiteral("us"),
                      {uint(1), QStringLiteral("default")});
    // Path, interface, name and arguments equal those of the genuine signal further down. Only the
    // sender differs: this one leaves through the test's connection, not the server's.
    QDBusMessage forged =
        QDBusMessage::createSignal(path, service, QStringLiteral("ActionInvoked"));
    forged << uint(1) << DbusNotifications::actionKey;
    bus->connection().send(forged);
    QTest::qWait(200);
    // One check covers all three signals above, since any of them getting through would raise the
    // count.
    QCOMPARE(invoked.size(), 0);

    server.emitSignal(QStringLiteral("ActionInvoked"), QStringLiteral("us"),
                      {uint(1), DbusNotifications::actionKey});
    // The same id and key as in the forged signal, now sent by the server, are accepted.
    QTRY_COMPARE(invoked.size(), 1);
    QCOMPARE(invoked.at(0).at(0).value<Notifications::Id>(), id);
    // The first number is the server's id, the second the reason for closing.
    server.emitSignal(QStringLiteral("NotificationClosed"), QStringLiteral("uu"),
                      {uint(1), uint(2)});
    QTRY_COMPARE(closed.size(), 1);
    QCOMPARE(closed.at(0).at(0).value<Notifications::Id>(), id);
    // Gone: its id is no longer ours.
    server.emitSignal(QStringLiteral("ActionInvoked"), QStringLiteral("us"),
                      {uint(1), DbusNotifications::actionKey});
    // The count stays at 1: after NotificationClosed, a signal the server sends for number 1 is
    // ignored although its key is right.
    QTest::qWait(200);
    QCOMPARE(invoked.size(), 1);
}

void TestDbusNotifications::withoutServerOneWarningAndNothingElse() {
    // Made before the back-end, so that it is listening for everything the back-end warns about.
    WarningLog warnings;
    auto notifications = this->notifications();
    QSignalSpy closed(notifications.get(), &Notifications::closed);
    // A notice with an action closed at once, then one without an action left open: together they
    // may give only one warning.
    notifications->close(notifications->show(warning()));
    notifications->show(warning(QString()));
    QTRY_COMPARE(warnings.soFar().size(), 1);
    // Time for a second warning to turn up, which the count below would show.
    QTest::qWait(200);
    QCOMPARE(warnings.soFar().size(), 1);
    QVERIFY2(warnings.soFar().at(0).startsWith(QStringLiteral("no notification shown")),
             qPrintable(warnings.soFar().at(0)));
    // A notice that was never shown is not reported as closed either.
    QCOMPARE(closed.size(), 0);
    // A server that comes later is used.
    MockServer server(*bus, QStringLiteral("body"));
    QVERIFY(server.isUp());
    // Sent through the same object that failed before, so the earlier failure must not stop it
    // from trying again.
    notifications->show(warning(QString()));
    QTRY_COMPARE(server.callsOf(QStringLiteral("Notify")).size(), 1);
}

// Creates no GUI application, so the test needs no display; setDesktopFileName() is static and
// works without one.
QTEST_GUILESS_MAIN(TestDbusNotifications)
#include "tst_dbus_notifications.moc"
