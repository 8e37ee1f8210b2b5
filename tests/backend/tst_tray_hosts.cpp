// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The StatusNotifierItem tray followed on a session bus of the test's own: a mock watcher that
// always says a host is registered (as Plasma's kded does after the panel has gone), and host
// names owned and released by a second connection. When the last host goes, the window hidden in
// the tray comes back. A watcher up before any host (a panel that starts after it) gets the icon
// once a host registers with it.

#include "app/tray_loss_guard.h"
#include "app/window_states.h"
#include "dbus_mock.h"
#include "platform/qt/system_tray_icon.h"
#include "scripted_dialogs.h"
#include "test_environment.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusVariant>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <memory>

namespace {

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherInterface = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString firstHost = QStringLiteral("org.kde.StatusNotifierHost-4242");
const QString secondHost = QStringLiteral("org.kde.StatusNotifierHost-4343-2");

} // namespace

class TestTrayHosts : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void theTrayLastsWhileAHostNameIsOwned();
    void theWatcherGoingIsTheTrayGoing();
    void aHostAfterItsWatcherGetsTheIcon();

private:
    // A watcher that claims a host whether or not one is there, or (`hostRegistered` false) one
    // that has none registered yet.
    bool startWatcher(bool hostRegistered = true);
    bool watcherCall(const QString &method, const QVariantList &arguments) {
        return callMock(m_watcher->bus(), watcherService, QStringLiteral("/StatusNotifierWatcher"),
                        method, arguments)
                   .type() == QDBusMessage::ReplyMessage;
    }
    bool ownHostName(const QString &name) { return m_hostBus.registerService(name); }
    bool releaseHostName(const QString &name) { return m_hostBus.unregisterService(name); }
    void hideWindowInTray() {
        m_window->show();
        m_window->hide();
    }

    std::unique_ptr<SessionBusMock> m_watcher;
    QDBusConnection m_hostBus{QString()};
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<platform::SystemTrayIcon> m_tray;
    CallLog m_log;
    ScriptedDialogs m_dialogs{m_log};
    QMenu m_menu;
};

bool TestTrayHosts::startWatcher(bool hostRegistered) {
    m_watcher = std::make_unique<SessionBusMock>(
        watcherService, QStringLiteral("/StatusNotifierWatcher"), watcherInterface);
    if (!m_watcher->isUp())
        return false;
    return watcherCall(QStringLiteral("AddProperty"),
                       {watcherInterface, QStringLiteral("IsStatusNotifierHostRegistered"),
                        QVariant::fromValue(QDBusVariant(hostRegistered))}) &&
           m_watcher->addMethod(watcherInterface, QStringLiteral("RegisterStatusNotifierItem"),
                                QStringLiteral("s"));
}

void TestTrayHosts::init() {
    REQUIRE_TEST_BUSES();
    // The watcher must not confuse the other tests' programs: this test has a bus of its own.
    if (qgetenv("DODUVAR_PRIVATE_SESSION_BUS") != "1")
        QSKIP("needs a session bus of its own (ctest runs it under dbus-run-session)");
    m_hostBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("host"));
    QVERIFY(m_hostBus.isConnected());
    m_window = std::make_unique<QWidget>();
    m_tray = std::make_unique<platform::SystemTrayIcon>();
    auto *windowStates = new app::WindowStates(*m_window, *m_tray, m_dialogs);
    new app::TrayLossGuard(*m_window, *windowStates, *m_tray);
}

void TestTrayHosts::cleanup() {
    m_tray.reset();
    m_window.reset();
    m_watcher.reset();
    for (const QString &name : {firstHost, secondHost})
        releaseHostName(name);
    QDBusConnection::disconnectFromBus(QStringLiteral("host"));
}

void TestTrayHosts::theTrayLastsWhileAHostNameIsOwned() {
    QVERIFY(ownHostName(firstHost));
    QVERIFY(startWatcher());
    m_tray->install(QIcon(), QStringLiteral("tip"), &m_menu);
    QTRY_VERIFY(m_tray->isAvailable());
    hideWindowInTray();
    QSignalSpy changes(m_tray.get(), &platform::TrayIcon::availabilityChanged);

    QVERIFY(ownHostName(secondHost)); // a second host, then the first one goes: still a tray
    QVERIFY(releaseHostName(firstHost));
    QTest::qWait(200);
    QVERIFY(m_tray->isAvailable());
    QVERIFY(!m_window->isVisible());
    QCOMPARE(changes.size(), 0);

    QVERIFY(releaseHostName(secondHost)); // no host left, though the watcher still claims one
    QTRY_VERIFY(!m_tray->isAvailable());
    QCOMPARE(changes.size(), 1);
    QVERIFY(m_window->isVisible()); // the guard brought the window back
    QVERIFY(m_window->isMinimized());

    QVERIFY(ownHostName(firstHost)); // a host again
    QTRY_VERIFY(m_tray->isAvailable());
}

void TestTrayHosts::theWatcherGoingIsTheTrayGoing() {
    QVERIFY(ownHostName(firstHost));
    QVERIFY(startWatcher());
    m_tray->install(QIcon(), QStringLiteral("tip"), &m_menu);
    QTRY_VERIFY(m_tray->isAvailable());
    hideWindowInTray();
    m_watcher.reset();
    QTRY_VERIFY(!m_tray->isAvailable());
    QVERIFY(m_window->isVisible());
}

void TestTrayHosts::aHostAfterItsWatcherGetsTheIcon() {
    QVERIFY(startWatcher(false));
    m_tray->install(QIcon(), QStringLiteral("tip"), &m_menu);
    // It has looked for the tray (at the first frame, or by its latest without a window) and
    // found a watcher without a host: no icon yet.
    QTest::qWait(1500);
    QVERIFY(!m_tray->isAvailable());
    QVERIFY(!m_tray->hostDrawsMenu());

    // The host comes: it owns its name and registers with the watcher, which says so.
    QVERIFY(ownHostName(firstHost));
    const bool registered =
        watcherCall(QStringLiteral("UpdateProperties"),
                    {watcherInterface,
                     QVariantMap{{QStringLiteral("IsStatusNotifierHostRegistered"), true}}}) &&
        watcherCall(QStringLiteral("EmitSignal"),
                    {watcherInterface, QStringLiteral("StatusNotifierHostRegistered"), QString(),
                     QVariantList()});
    QVERIFY(registered);
    QTRY_VERIFY_WITH_TIMEOUT(m_tray->isAvailable(), 5000);
    QVERIFY(m_tray->hostDrawsMenu()); // on StatusNotifierItem
}

QTEST_MAIN(TestTrayHosts)
#include "tst_tray_hosts.moc"
