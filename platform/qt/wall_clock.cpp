// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/wall_clock.h"

#include <chrono>
#include <ctime>

namespace platform {

QDateTime WallClock::currentDateTime() {
    using namespace std::chrono;
    const std::int64_t second =
        duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    // Testing for inequality, not for a later second, also catches a clock set back; INT64_MIN
    // makes the first call convert.
    if (second != m_convertedSecond) {
        m_convertedSecond = second;
        m_converted = QDateTime::fromSecsSinceEpoch(second);
    }
    return m_converted;
}

Clock::Uptime WallClock::uptime() const {
#ifdef CLOCK_BOOTTIME
    const auto milliseconds = [](clockid_t clock) -> std::int64_t {
        timespec now{};
        // A clock that cannot be read yields -1 without affecting the other.
        if (clock_gettime(clock, &now) != 0)
            return -1;
        return std::int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
    };
    // CLOCK_BOOTTIME also counts time in suspend, so the two readings drift apart by the length of
    // each sleep.
    return {milliseconds(CLOCK_MONOTONIC), milliseconds(CLOCK_BOOTTIME)};
#else
    return {};
#endif
}

} // namespace platform
