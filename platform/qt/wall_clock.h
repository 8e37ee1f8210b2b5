// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/clock.h"

#include <cstdint>

namespace platform {

// Reads the real wall clock on every call (cheap: no system call on Linux); converts to local
// time only when the second has changed since the last call, so a setting of the clock, a change
// of time zone or a resume from suspend shows within the second it happens.
class WallClock final : public Clock {
public:
    QDateTime currentDateTime() override;
    // Where the system has a clock that counts its sleep (CLOCK_BOOTTIME).
    Uptime uptime() const override;

private:
    std::int64_t m_convertedSecond = INT64_MIN;
    QDateTime m_converted;
};

} // namespace platform
