// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/system_tray_icon.h"

#include "platform/qt/after_first_frame.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QMenu>

namespace platform {

namespace {

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString hostNamePrefix = QStringLiteral("org.kde.StatusNotifierHost-");
// A watcher that does not answer at once must not hold up the start.
constexpr int watcherTimeoutMs = 1000;

TrayIcon::ActionCode codeOf(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return TrayIcon::Restore;
    case QSystemTrayIcon::Context:
        return TrayIcon::OpenMenu;
    case QSystemTrayIcon::DoubleClick:
        return TrayIcon::DoubleClick;
    case QSystemTrayIcon::MiddleClick:
        return TrayIcon::MiddleClick;
    case QSystemTrayIcon::Unknown:
        break;
    }
    return TrayIcon::NoCode;
}

// The watcher's IsStatusNotifierHostRegistered: the very test by which Qt picks
// StatusNotifierItem.
QDBusMessage hostRegisteredQuery() {
    QDBusMessage query = QDBusMessage::createMethodCall(
        watcherService, watcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    query << watcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    return query;
}

bool isHostRegistered(const QDBusMessage &reply) {
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

bool statusNotifierHostPresent(const QDBusConnection &bus) {
    if (!bus.isConnected() || !bus.interface() ||
        !bus.interface()->isServiceRegistered(watcherService).value())
        return false;
    return isHostRegistered(bus.call(hostRegisteredQuery(), QDBus::Block, watcherTimeoutMs));
}

} // namespace

SystemTrayIcon::SystemTrayIcon(WhenSessionBusUp whenSessionBusUp, QObject *parent)
    : TrayIcon(parent)
    , m_whenSessionBusUp(std::move(whenSessionBusUp)) {}

void SystemTrayIcon::settle() {
    if (m_settled)
        return;
    m_settled = true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (statusNotifierHostPresent(bus)) {
        createIcon(true);
        return;
    }
    // On X11 Qt's XEmbed icon docks whenever a tray manager appears.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        createIcon(false);
        return;
    }
    if (!bus.isConnected())
        return;
    m_watcherAppears.setConnection(bus);
    m_watcherAppears.setWatchMode(QDBusServiceWatcher::WatchForRegistration);
    m_watcherAppears.addWatchedService(watcherService);
    connect(&m_watcherAppears, &QDBusServiceWatcher::serviceRegistered, this,
            &SystemTrayIcon::statusNotifierChanged);
    // A watcher may come before its host.
    bus.connect(QString(), watcherPath, watcherService,
                QStringLiteral("StatusNotifierHostRegistered"), this,
                SLOT(statusNotifierChanged()));
}

SystemTrayIcon::~SystemTrayIcon() = default;

void SystemTrayIcon::statusNotifierChanged() {
    if (m_icon)
        return;
    QDBusConnection bus = m_watcherAppears.connection();
    auto *pending =
        new QDBusPendingCallWatcher(bus.asyncCall(hostRegisteredQuery(), watcherTimeoutMs), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher *call) {
                call->deleteLater();
                if (m_icon || call->isError() || !isHostRegistered(call->reply()))
                    return;
                QDBusConnection connection = m_watcherAppears.connection();
                connection.disconnect(QString(), watcherPath, watcherService,
                                      QStringLiteral("StatusNotifierHostRegistered"), this,
                                      SLOT(statusNotifierChanged()));
                m_watcherAppears.setWatchedServices({});
                createIcon(true);
            });
}

void SystemTrayIcon::createIcon(bool statusNotifier) {
    const bool wasAvailable = isAvailable();
    m_statusNotifier = statusNotifier;
    if (statusNotifier)
        m_tokenGuard = std::make_unique<ActivationTokenGuard>();
    m_icon = std::make_unique<QSystemTrayIcon>();
    connect(m_icon.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // The restore activates the window with the token the host gave.
                ActivationTokenGuard::refuseImplausibleToken();
                emit activated(codeOf(reason));
            });
    if (statusNotifier) {
        followStatusNotifierHosts();
    } else if (QPlatformNativeInterface *platform = QGuiApplication::platformNativeInterface()) {
        // Qt's XEmbed tray follows the selection's owner and says so on the native interface, a
        // QObject (its only base) whose class Qt keeps in a private header.
        auto *native = reinterpret_cast<QObject *>(platform);
        if (native->metaObject()->indexOfSignal("systemTrayWindowChanged(QScreen*)") >= 0)
            connect(native, SIGNAL(systemTrayWindowChanged(QScreen *)), this,
                    SLOT(xembedTrayChanged()));
    }
    applyToIcon();
    availabilityMayHaveChanged(wasAvailable);
}

void SystemTrayIcon::followStatusNotifierHosts() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // The hosts' names do not sit in a namespace of their own: watch the one they share with the
    // watcher. Names under org.kde change hands seldom, mostly when the desktop starts.
    m_kdeNames.setConnection(bus);
    m_kdeNames.setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
    m_kdeNames.setWatchedServices({QStringLiteral("org.kde*")});
    connect(&m_kdeNames, &QDBusServiceWatcher::serviceOwnerChanged, this,
            &SystemTrayIcon::kdeNameOwnerChanged, Qt::UniqueConnection);
    // The names as they stand, asked for after the watch is set, so no change falls between.
    auto *pending =
        new QDBusPendingCallWatcher(bus.interface()->asyncCall(QStringLiteral("ListNames")), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher *call) {
                call->deleteLater();
                const QDBusPendingReply<QStringList> reply = *call;
                if (!reply.isError())
                    takeNames(reply.value());
            });
}

void SystemTrayIcon::takeNames(const QStringList &names) {
    const bool wasAvailable = isAvailable();
    m_watcherOwned = names.contains(watcherService);
    for (const QString &name : names) {
        if (name.startsWith(hostNamePrefix)) {
            m_hostNames.insert(name);
            m_hostNameSeen = true;
        }
    }
    availabilityMayHaveChanged(wasAvailable);
}

void SystemTrayIcon::kdeNameOwnerChanged(const QString &name, const QString & /*oldOwner*/,
                                         const QString &newOwner) {
    const bool wasAvailable = isAvailable();
    const bool owned = !newOwner.isEmpty();
    if (name == watcherService) {
        m_watcherOwned = owned;
    } else if (name.startsWith(hostNamePrefix)) {
        if (owned) {
            m_hostNames.insert(name);
            m_hostNameSeen = true;
        } else {
            m_hostNames.remove(name);
        }
    }
    availabilityMayHaveChanged(wasAvailable);
}

void SystemTrayIcon::xembedTrayChanged() {
    emit availabilityChanged();
}

bool SystemTrayIcon::statusNotifierHostThere() const {
    return m_watcherOwned && (!m_hostNameSeen || !m_hostNames.isEmpty());
}

void SystemTrayIcon::availabilityMayHaveChanged(bool wasAvailable) {
    if (isAvailable() != wasAvailable)
        emit availabilityChanged();
}

void SystemTrayIcon::applyToIcon() {
    if (!m_icon || !m_installed)
        return;
    m_icon->setIcon(m_image);
    m_icon->setToolTip(m_tooltip);
    // A StatusNotifierItem host draws the exported context menu itself: set it before showing.
    m_icon->setContextMenu(m_menu);
    m_icon->show();
}

bool SystemTrayIcon::isAvailable() const {
    // Without an icon Qt has not settled yet, and asking it now would settle it for good.
    if (!m_icon)
        return false;
    return m_statusNotifier ? statusNotifierHostThere() : QSystemTrayIcon::isSystemTrayAvailable();
}

void SystemTrayIcon::install(const QIcon &image, const QString &tooltip, QMenu *menu) {
    m_image = image;
    m_tooltip = QString(tooltip).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_menu = menu;
    m_installed = true;
    if (m_settled) {
        applyToIcon();
        return;
    }
    // Which tray the desktop has takes round trips on the session bus (and the first one connects
    // to it); they need not come before the window is on the screen.
    afterFirstFrame(this, [this] {
        if (m_whenSessionBusUp)
            m_whenSessionBusUp(this, [this] { settle(); });
        else
            settle();
    });
}

void SystemTrayIcon::remove() {
    m_installed = false;
    if (m_icon)
        m_icon->hide();
}

} // namespace platform
