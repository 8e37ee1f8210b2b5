// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace platform {

// One method call of a session manager.
struct SessionManagerCall {
    QString method;
    QVariantList arguments;
};

// A desktop session manager on the session bus, and how it ends the session. Each list of calls
// is tried in turn while the one before is unknown to it; an empty list: it cannot.
struct SessionManager {
    QString service;
    QString path;
    QString interface;
    SessionManagerCall logOff; // without a confirmation dialog where it has one
    QList<SessionManagerCall> powerOff;
    QList<SessionManagerCall> reboot;
    // GNOME's and MATE's: ask it only while an application holds the session open (the end
    // session dialog then names it); else logind at once.
    bool onlyWhileInhibited = false;
    // LXQt's declares its methods without a reply, and ends the session before it would send one.
    bool answers = true;
};

// The session managers known, in order of preference.
QList<SessionManager> sessionManagers();
// The names they own on the session bus.
QStringList servicesOf(const QList<SessionManager> &managers);
// The session manager of this session: the first of `managers` whose name is among `namesOnBus`.
std::optional<SessionManager> presentSessionManager(const QList<SessionManager> &managers,
                                                    const QStringList &namesOnBus);

} // namespace platform
