// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/freedesktop/reconnecting_bus.h"

#include <utility>

namespace platform {

// Hands out a bus connection and opens another when the last one is lost, through a Connect
// function that is given a fresh name each time. A wrapped connection has no such function and is
// returned unchanged.
ReconnectingBus::Connect ReconnectingBus::systemBus() {
    return [](const QString &connectionName) {
        return QDBusConnection::connectToBus(QDBusConnection::SystemBus, connectionName);
    };
}

ReconnectingBus::Connect ReconnectingBus::atAddress(const QString &address) {
    return [address](const QString &connectionName) {
        return QDBusConnection::connectToBus(address, connectionName);
    };
}

ReconnectingBus::ReconnectingBus(QString name, Connect connect)
    : m_name(std::move(name))
    , m_connect(std::move(connect)) {}

ReconnectingBus::ReconnectingBus(const QDBusConnection &connection)
    : m_connection(connection) {}

ReconnectingBus::~ReconnectingBus() {
    // Closes only what was opened here; a wrapped connection belongs to its maker.
    if (m_connect && m_made > 0)
        QDBusConnection::disconnectFromBus(m_connection.name());
}

QDBusConnection ReconnectingBus::connection() {
    if (!m_connect || m_connection.isConnected())
        return m_connection;
    if (m_made > 0)
        QDBusConnection::disconnectFromBus(m_connection.name());
    ++m_made;
    // The number matters: Qt returns the existing connection for a name still in use. The names
    // run "name-1", "name-2".
    m_connection = m_connect(QStringLiteral("%1-%2").arg(m_name).arg(m_made));
    return m_connection;
}

} // namespace platform
