// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/notifications.h"

#include <QDBusConnection>
#include <QHash>
#include <functional>
#include <optional>

class QDBusMessage;

namespace platform {

// Notifications through the desktop's notification server (org.freedesktop.Notifications on the
// session bus), every call asynchronous. The bus is connected to once the window is on the screen,
// or at the first notification if that comes sooner.
//
// The server's signals count only for ids that it gave us, and only from the connection that gave
// them; withdrawing or replacing a notification goes to that same connection, so a server that
// has been replaced since never has a notification of another program closed by our old id.
// Without a server, one warning on the log until one answers again.
class DbusNotifications final : public Notifications {
    Q_OBJECT

public:
    using BusFactory = std::function<QDBusConnection()>;

    static const QString service;
    // The key of the one action a notification offers.
    static const QString actionKey;

    explicit DbusNotifications(BusFactory bus, QObject *parent = nullptr);
    ~DbusNotifications() override;
    Q_DISABLE_COPY_MOVE(DbusNotifications)

    Id show(const Notice &notice, Id replacing = 0) override;
    void close(Id id) override;

private slots:
    void onActionInvoked(const QDBusMessage &signal);
    void onClosed(const QDBusMessage &signal);

private:
    struct Shown {
        quint32 serverId = 0; // 0 until the server has answered
        QString server;       // the unique bus name of the server that answered
    };

    QDBusConnection &bus();
    void listen();
    void askCapabilities(Id id, const Notice &notice, const Shown &replaced);
    void notify(Id id, const Notice &notice, bool withAction, const Shown &replaced);
    void closeOnServer(const Shown &shown);
    void notShown(Id id, const QString &why);
    // The id of the notification that `signal` is about, or 0 when it is none of ours.
    Id ours(const QDBusMessage &signal) const;

    BusFactory m_busFactory;
    std::optional<QDBusConnection> m_bus;
    QHash<Id, Shown> m_shown;
    Id m_lastId = 0;
    bool m_warned = false;
    bool m_listening = false;
};

} // namespace platform
