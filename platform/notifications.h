// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>

namespace platform {

// The desktop's notifications: short messages that the desktop shows outside the program's
// windows, also while they are hidden. Every call returns at once; nothing waits for the
// notification server. Without a server nothing is shown and nothing else changes.
class Notifications : public QObject {
    Q_OBJECT

public:
    enum class Urgency { Low, Normal, Critical };

    struct Notice {
        QString summary;
        QString body;
        Urgency urgency = Urgency::Normal;
        // The caption of the one action offered with it; none when empty, or where the server
        // offers no actions.
        QString action;
    };

    // Names one notification of the program for as long as it lasts; never 0.
    using Id = quint64;

    using QObject::QObject;

    // Shows `notice` until it is closed (no expiry), in place of the one shown under `replacing`
    // if that is still shown. Returns the notification's id.
    virtual Id show(const Notice &notice, Id replacing = 0) = 0;
    // Withdraws the notification; nothing happens for one that has gone.
    virtual void close(Id id) = 0;

signals:
    // The user chose the notification's action.
    void actionInvoked(platform::Notifications::Id id);
    // The notification has gone without the program closing it: the user dismissed it.
    void closed(platform::Notifications::Id id);
};

} // namespace platform
