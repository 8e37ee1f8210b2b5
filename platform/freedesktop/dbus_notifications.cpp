// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/freedesktop/dbus_notifications.h"

#include "platform/qt/after_first_frame.h"
#include "platform/qt/log.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>

namespace platform {

const QString DbusNotifications::service = QStringLiteral("org.freedesktop.Notifications");
const QString DbusNotifications::actionKey = QStringLiteral("doduvar-action");

namespace {

const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");
const QString appName = QStringLiteral("Doduvar");
// The icon installed with the desktop entry.
const QString appIcon = QStringLiteral("org.doduvar.Doduvar");

// A call of the server: to its well-known name, or to the connection that gave an id.
QDBusMessage serverCall(const QString &destination, const char *method) {
    return QDBusMessage::createMethodCall(destination, path, interface, QLatin1String(method));
}

uchar urgencyLevel(Notifications::Urgency urgency) {
    switch (urgency) {
    case Notifications::Urgency::Low:
        return 0;
    case Notifications::Urgency::Normal:
        break;
    case Notifications::Urgency::Critical:
        return 2;
    }
    return 1;
}

// Runs `onReply` or `onError` once the call is answered; a call that could not be sent at all
// comes back already finished, and never signals it.
template <typename OnReply, typename OnError>
void whenAnswered(QObject *context, const QDBusPendingCall &pending, OnReply onReply,
                  OnError onError) {
    auto handle = [onReply = std::move(onReply),
                   onError = std::move(onError)](const QDBusPendingCall &finished) {
        if (finished.isError())
            onError(finished.error());
        else
            onReply(finished.reply());
    };
    if (pending.isFinished()) {
        handle(pending);
        return;
    }
    auto *watcher = new QDBusPendingCallWatcher(pending, context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [handle = std::move(handle)](QDBusPendingCallWatcher *finished) {
                         finished->deleteLater();
                         handle(*finished);
                     });
}

} // namespace

DbusNotifications::DbusNotifications(BusFactory bus, QObject *parent)
    : Notifications(parent)
    , m_busFactory(std::move(bus)) {
    afterFirstFrame(this, [this] { this->bus(); });
}

DbusNotifications::~DbusNotifications() = default;

QDBusConnection &DbusNotifications::bus() {
    // Asked again while not connected: the session bus may not have answered yet.
    if (!m_bus || !m_bus->isConnected())
        m_bus = m_busFactory();
    return *m_bus;
}

void DbusNotifications::listen() {
    if (m_listening || !bus().isConnected())
        return;
    m_listening = true;
    // Only from the first notification on: the server's signals about every other program's
    // notifications would wake an idle program. Filtered again in the slots: the bus delivers what
    // the name's owner sends, and only the ids that this connection was given count.
    bus().connect(service, path, interface, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(QDBusMessage)));
    bus().connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
                  SLOT(onClosed(QDBusMessage)));
}

Notifications::Id DbusNotifications::show(const Notice &notice, Id replacing) {
    const Id id = ++m_lastId;
    Shown replaced;
    if (const auto old = m_shown.constFind(replacing); old != m_shown.cend()) {
        // One the server has not answered yet goes once it has, and this one comes anew.
        replaced = *old;
        m_shown.erase(old);
    }
    m_shown.insert(id, Shown());
    listen();
    if (!bus().isConnected()) {
        notShown(id, QStringLiteral("no session bus"));
        return id;
    }
    if (notice.action.isEmpty())
        notify(id, notice, false, replaced);
    else
        askCapabilities(id, notice, replaced);
    return id;
}

void DbusNotifications::askCapabilities(Id id, const Notice &notice, const Shown &replaced) {
    whenAnswered(
        this, bus().asyncCall(serverCall(service, "GetCapabilities")),
        [this, id, notice, replaced](const QDBusMessage &reply) {
            const bool actions =
                reply.arguments().value(0).toStringList().contains(QStringLiteral("actions"));
            notify(id, notice, actions, replaced);
        },
        [this, id](const QDBusError &error) { notShown(id, error.message()); });
}

void DbusNotifications::notify(Id id, const Notice &notice, bool withAction,
                               const Shown &replaced) {
    if (!m_shown.contains(id))
        return; // closed before it could be shown
    const bool replacing = replaced.serverId != 0;
    QDBusMessage call = serverCall(replacing ? replaced.server : service, "Notify");
    QVariantMap hints{
        // The id the program announced to the desktop: its entry's where that is installed.
        {QStringLiteral("desktop-entry"), QGuiApplication::desktopFileName()},
        {QStringLiteral("urgency"), QVariant::fromValue(urgencyLevel(notice.urgency))}};
    QStringList actions;
    if (withAction) {
        actions << actionKey << notice.action;
        // It stays after its action was chosen, until the program withdraws it.
        hints.insert(QStringLiteral("resident"), true);
    }
    call << appName << (replacing ? replaced.serverId : quint32(0)) << appIcon << notice.summary
         << notice.body << actions << hints << qint32(0);
    whenAnswered(
        this, bus().asyncCall(call),
        [this, id](const QDBusMessage &reply) {
            m_warned = false;
            const auto shown = m_shown.find(id);
            const Shown answered{reply.arguments().value(0).toUInt(), reply.service()};
            if (shown == m_shown.end()) {
                closeOnServer(answered); // closed while it was being shown
                return;
            }
            *shown = answered;
        },
        [this, id, notice, withAction, replacing](const QDBusError &error) {
            // The server that had the old one has gone: a new notification from whoever serves now.
            if (replacing)
                notify(id, notice, withAction, Shown());
            else
                notShown(id, error.message());
        });
}

void DbusNotifications::close(Id id) {
    const auto shown = m_shown.find(id);
    if (shown == m_shown.end())
        return;
    // One the server has not answered yet: the answer finds it gone and withdraws it.
    closeOnServer(*shown);
    m_shown.erase(shown);
}

void DbusNotifications::closeOnServer(const Shown &shown) {
    if (shown.serverId == 0 || !m_bus || !m_bus->isConnected())
        return;
    QDBusMessage call = serverCall(shown.server, "CloseNotification");
    call << shown.serverId;
    m_bus->send(call);
}

void DbusNotifications::notShown(Id id, const QString &why) {
    m_shown.remove(id);
    if (!m_warned)
        qCWarning(lcNotifications, "no notification shown: %s", qUtf8Printable(why));
    m_warned = true;
}

Notifications::Id DbusNotifications::ours(const QDBusMessage &signal) const {
    const quint32 serverId = signal.arguments().value(0).toUInt();
    for (auto shown = m_shown.cbegin(); shown != m_shown.cend(); ++shown) {
        if (shown->serverId != 0 && shown->serverId == serverId &&
            shown->server == signal.service())
            return shown.key();
    }
    return 0;
}

void DbusNotifications::onActionInvoked(const QDBusMessage &signal) {
    const Id id = ours(signal);
    if (id != 0 && signal.arguments().value(1).toString() == actionKey)
        emit actionInvoked(id);
}

void DbusNotifications::onClosed(const QDBusMessage &signal) {
    const Id id = ours(signal);
    if (id == 0)
        return;
    m_shown.remove(id);
    emit closed(id);
}

} // namespace platform
