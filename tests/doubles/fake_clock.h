// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/clock.h"

#include <QList>

// A clock that tells the time the test sets. Readings queued in `upcoming` are handed out one per
// call first. The uptime clocks say what the test sets, "cannot tell" unless it does.
class FakeClock final : public platform::Clock {
public:
    QDateTime currentDateTime() override {
        ++readings;
        if (!upcoming.isEmpty())
            now = upcoming.takeFirst();
        return now;
    }
    Uptime uptime() const override { return up; }

    QDateTime now = QDateTime(QDate(2026, 12, 20), QTime(12, 0, 0));
    QList<QDateTime> upcoming;
    int readings = 0;
    Uptime up;
};
