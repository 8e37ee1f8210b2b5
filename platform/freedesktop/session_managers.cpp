// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/freedesktop/session_managers.h"

namespace platform {

// Holds the known session managers as plain data and picks the one present on the bus; nothing
// here makes a call. Each entry ties a service, path and interface to the calls for logging off,
// powering off and rebooting. The order of the entries matters: servicesOf() keeps it, and
// presentSessionManager() takes the first match in it.
QList<SessionManager> sessionManagers() {
    // The type of each argument counts, since D-Bus tells integers apart by sign: uint(1) stays
    // unsigned in its QVariant, while a plain 0 is a signed int and false a bool.
    const auto call = [](const char *method, QVariantList arguments = {}) {
        return SessionManagerCall{QString::fromLatin1(method), std::move(arguments)};
    };
    // The values fill SessionManager in its declared order. An entry that ends after its reboot
    // calls keeps the defaults, onlyWhileInhibited false and answers true; the last entry spells
    // out the first false only to reach the second.
    return {
        // GNOME, and MATE since 1.11 under the same name. MATE has no Reboot(), only its
        // RequestReboot() (without a dialog, but asking the applications all the same).
        {QStringLiteral("org.gnome.SessionManager"),
         QStringLiteral("/org/gnome/SessionManager"),
         QStringLiteral("org.gnome.SessionManager"),
         call("Logout", {uint(1)}),
         {call("Shutdown")},
         {call("Reboot"), call("RequestReboot")},
         true},
        // Plasma 6, and Plasma 5.25 on.
        {QStringLiteral("org.kde.Shutdown"),
         QStringLiteral("/Shutdown"),
         QStringLiteral("org.kde.Shutdown"),
         call("logout"),
         {call("logoutAndShutdown")},
         {call("logoutAndReboot")}},
        // Plasma 5: logout(confirm 0 = no, type 2 = halt / 1 = reboot / 0 = none, mode 0).
        {QStringLiteral("org.kde.ksmserver"),
         QStringLiteral("/KSMServer"),
         QStringLiteral("org.kde.KSMServerInterface"),
         call("logout", {0, 0, 0}),
         {call("logout", {0, 2, 0})},
         {call("logout", {0, 1, 0})}},
        // Xfce: Logout(show_dialog, allow_save), Shutdown(allow_save), Restart(allow_save).
        {QStringLiteral("org.xfce.SessionManager"),
         QStringLiteral("/org/xfce/SessionManager"),
         QStringLiteral("org.xfce.Session.Manager"),
         call("Logout", {false, true}),
         {call("Shutdown", {true})},
         {call("Restart", {true})}},
        // MATE before 1.11.
        {QStringLiteral("org.mate.SessionManager"),
         QStringLiteral("/org/mate/SessionManager"),
         QStringLiteral("org.mate.SessionManager"),
         call("Logout", {uint(1)}),
         {call("Shutdown")},
         {call("RequestReboot")},
         true},
        {QStringLiteral("org.lxqt.session"),
         QStringLiteral("/LXQtSession"),
         QStringLiteral("org.lxqt.session"),
         call("logout"),
         {call("powerOff")},
         {call("reboot")},
         false,
         false},
    };
}

QStringList servicesOf(const QList<SessionManager> &managers) {
    QStringList services;
    for (const SessionManager &manager : managers)
        services.append(manager.service);
    return services;
}

// The order of `managers` decides, not that of `namesOnBus`: with org.kde.ksmserver listed on the
// bus before org.kde.Shutdown, the latter still wins. The result is a copy, and empty when no name
// matches.
std::optional<SessionManager> presentSessionManager(const QList<SessionManager> &managers,
                                                    const QStringList &namesOnBus) {
    for (const SessionManager &manager : managers) {
        if (namesOnBus.contains(manager.service))
            return manager;
    }
    return std::nullopt;
}

} // namespace platform
