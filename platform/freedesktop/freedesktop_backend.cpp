// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/freedesktop/freedesktop_backend.h"

#include "platform/freedesktop/dbus_notifications.h"
#include "platform/freedesktop/dbus_power.h"
#include "platform/freedesktop/reconnecting_bus.h"
#include "platform/qt/deferred_power.h"

namespace platform {

namespace {

QDBusConnection sessionBusOf(const BackEndPeers &peers) {
    return peers.sessionBus ? peers.sessionBus() : QDBusConnection::sessionBus();
}

} // namespace

std::unique_ptr<Power> createFreedesktopPower(const BackEndPeers &peers) {
    // The buses are connected to once the window is on the screen.
    return std::make_unique<DeferredPower>([peers]() -> std::unique_ptr<Power> {
        auto power =
            peers.systemBus
                ? std::make_unique<DbusPower>(peers.systemBus(), sessionBusOf(peers))
                : std::make_unique<DbusPower>(ReconnectingBus::systemBus(), sessionBusOf(peers));
        // Until the session bus answers, logind serves alone; then the session managers decide.
        if (peers.whenSessionBusUp) {
            DbusPower *dbusPower = power.get();
            peers.whenSessionBusUp(
                dbusPower, [dbusPower, peers] { dbusPower->useSessionBus(sessionBusOf(peers)); });
        }
        return power;
    });
}

std::unique_ptr<Notifications> createFreedesktopNotifications(const BackEndPeers &peers) {
    return std::make_unique<DbusNotifications>([peers] { return sessionBusOf(peers); });
}

} // namespace platform
