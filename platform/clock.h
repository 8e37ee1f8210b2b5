// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>

#include <cstdint>

namespace platform {

// The wall clock, in the machine's local time.
class Clock {
public:
    // The machine's two clocks that only go forward, in milliseconds: one that stands still
    // while the machine sleeps, and one that runs on through it. Between two readings, the
    // second gaining on the first is time the machine slept; the wall clock moving further than
    // both is a setting of the clock. -1 where the platform cannot tell.
    struct Uptime {
        std::int64_t awakeMs = -1;
        std::int64_t sinceBootMs = -1;
    };

    Clock() = default;
    virtual ~Clock() = default;
    Q_DISABLE_COPY_MOVE(Clock)
    // The current local date-time, to the second.
    virtual QDateTime currentDateTime() = 0;
    virtual Uptime uptime() const { return {}; }
};

} // namespace platform
