// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>

#include <cstdint>
#include <functional>
#include <utility>

namespace platform {

// Lets at most one thing through in each second of real (monotonic) time, whatever the wall
// clock does meanwhile. What comes less than a second after the last one let through is, by the
// policy:
//   Drop  — dropped;
//   Defer — held: the caller offers it again once msUntilFree() has passed, and it goes then.
// Not thread-safe: one thread offers.
class RateLimit {
public:
    enum class Policy { Drop, Defer };
    enum class Verdict {
        Now,     // let through: do it now
        Later,   // Defer: hold it and offer it again after msUntilFree()
        Dropped, // Drop: forget it
    };
    static constexpr std::int64_t gapMilliseconds = 1000;
    // Milliseconds on a clock that only goes forward.
    using SteadyClock = std::function<std::int64_t()>;

    explicit RateLimit(Policy policy, SteadyClock steadyMilliseconds = &monotonicMilliseconds)
        : m_policy(policy)
        , m_steadyMilliseconds(std::move(steadyMilliseconds)) {}

    Policy policy() const { return m_policy; }

    // What becomes of something that comes now; Now counts it as let through.
    Verdict offer() {
        if (msUntilFree() > 0)
            return m_policy == Policy::Drop ? Verdict::Dropped : Verdict::Later;
        m_lastLetThrough = m_steadyMilliseconds();
        m_anyLetThrough = true;
        return Verdict::Now;
    }
    // offer() for the Drop policy: true when it may go now.
    bool admit() { return offer() == Verdict::Now; }

    // Milliseconds until the next thing may go; 0 when it may go now.
    std::int64_t msUntilFree() const {
        if (!m_anyLetThrough)
            return 0;
        const std::int64_t since = m_steadyMilliseconds() - m_lastLetThrough;
        return since >= gapMilliseconds ? 0 : gapMilliseconds - since;
    }

    static std::int64_t monotonicMilliseconds() {
        QElapsedTimer now;
        now.start();
        return now.msecsSinceReference();
    }

private:
    Policy m_policy;
    SteadyClock m_steadyMilliseconds;
    std::int64_t m_lastLetThrough = 0;
    bool m_anyLetThrough = false;
};

} // namespace platform
