// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QString>
#include <functional>

namespace platform {

// A connection to a bus that is made again, under a new connection name, once the last one is
// lost: after the bus daemon restarts, the next call finds the new one.
class ReconnectingBus {
public:
    // Makes a connection under the name given.
    using Connect = std::function<QDBusConnection(const QString &connectionName)>;

    // The system bus, at the address the environment names (as QDBusConnection::systemBus()).
    static Connect systemBus();
    // The bus at `address`.
    static Connect atAddress(const QString &address);

    // `name` starts each connection's name. Nothing is connected before the first connection().
    ReconnectingBus(QString name, Connect connect);
    // One connection made elsewhere, kept as it is, lost or not.
    explicit ReconnectingBus(const QDBusConnection &connection);
    ~ReconnectingBus();
    ReconnectingBus(const ReconnectingBus &) = delete;
    ReconnectingBus &operator=(const ReconnectingBus &) = delete;
    ReconnectingBus(ReconnectingBus &&) = delete;
    ReconnectingBus &operator=(ReconnectingBus &&) = delete;

    // The last connection while it is connected, else a new one, which may not be connected either
    // (see its lastError()).
    QDBusConnection connection();

private:
    QString m_name;
    Connect m_connect;
    QDBusConnection m_connection{QString()};
    int m_made = 0;
};

} // namespace platform
