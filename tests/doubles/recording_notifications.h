// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/notifications.h"

#include <QList>
#include <QMap>

#include <functional>

// A notification server that records what the program shows and withdraws. The test plays the
// user: invoke() chooses a notification's action, dismiss() closes it.
class RecordingNotifications final : public platform::Notifications {
    Q_OBJECT

public:
    struct Shown {
        Id id;
        Notice notice;
        Id replacing;
    };

    Id show(const Notice &notice, Id replacing = 0) override {
        const Id id = ++lastId;
        shown.append({id, notice, replacing});
        open.remove(replacing);
        open.insert(id, notice);
        return id;
    }
    void close(Id id) override {
        closes.append(id);
        open.remove(id);
        if (onClose)
            onClose(id);
    }

    void invoke(Id id) { emit actionInvoked(id); }
    void dismiss(Id id) {
        open.remove(id);
        emit closed(id);
    }

    // Every notification shown, in order; and those still on the screen.
    QList<Shown> shown;
    QMap<Id, Notice> open;
    QList<Id> closes;
    // Called as the program withdraws one, for tests of what came before.
    std::function<void(Id)> onClose;
    Id lastId = 0;
};
