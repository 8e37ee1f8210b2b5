// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/aligned_heartbeat.h"

#include "platform/qt/log.h"
#include "platform/qt/qtimer_heartbeat.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

namespace platform {

namespace {

// A Qt timer counts whole milliseconds on another clock: it is set for a little after the second
// begins, so that it does not fire just before it. The timerfd expires on the wall clock itself,
// never before the time it is set for: it is set for the start of the second, not a moment later.
constexpr long qtTimerMarginNanos = 100'000;

} // namespace

std::unique_ptr<AlignedHeartbeat> AlignedHeartbeat::create() {
    const int fd = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    return std::unique_ptr<AlignedHeartbeat>(new AlignedHeartbeat(fd));
}

std::unique_ptr<AlignedHeartbeat> AlignedHeartbeat::createOn(int timerFd) {
    return std::unique_ptr<AlignedHeartbeat>(new AlignedHeartbeat(timerFd));
}

AlignedHeartbeat::AlignedHeartbeat(int timerFd)
    : m_fd(timerFd)
    , m_notifier(std::make_unique<QSocketNotifier>(m_fd.get(), QSocketNotifier::Read)) {
    m_notifier->setEnabled(false);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &AlignedHeartbeat::onWake);
    m_fallback.setSingleShot(true);
    m_fallback.setTimerType(Qt::PreciseTimer);
    connect(&m_fallback, &QTimer::timeout, this, [this] {
        beat();
        if (isBeating())
            armNextSecond();
    });
}

AlignedHeartbeat::~AlignedHeartbeat() = default;

void AlignedHeartbeat::startBeating() {
    m_notifier->setEnabled(!m_onQtTimers);
    armNextSecond();
}

void AlignedHeartbeat::stopBeating() {
    m_fallback.stop();
    if (m_onQtTimers)
        return;
    const itimerspec disarm{};
    timerfd_settime(m_fd.get(), 0, &disarm, nullptr);
    m_notifier->setEnabled(false);
}

void AlignedHeartbeat::onWake() {
    std::uint64_t expirations = 0;
    if (read(m_fd.get(), &expirations, sizeof expirations) != sizeof expirations &&
        errno != ECANCELED)
        return; // spurious wake-up: the timer is still armed
    // A new second, or the clock was set (ECANCELED): either way the clock text may have changed.
    // Seconds missed while the process was held up are not made up for: one beat stands for them.
    beat();
    if (isBeating())
        armNextSecond();
}

void AlignedHeartbeat::armNextSecond() {
    // From a fresh reading, so a wake a little early gets another beat just after the boundary.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (!m_onQtTimers) {
        itimerspec next{};
        next.it_value.tv_sec = now.tv_sec + 1;
        next.it_value.tv_nsec = 0;
        if (timerfd_settime(m_fd.get(), TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &next,
                            nullptr) == 0)
            return;
        // Never armed, the descriptor would never wake us, and the clock would stand still.
        qCWarning(lcHeartbeat, "timerfd_settime failed (%s): the timers run on Qt's timers instead",
                  strerror(errno));
        m_onQtTimers = true;
        m_notifier->setEnabled(false);
    }
    const long untilNextMs = (1'000'000'000 - now.tv_nsec + qtTimerMarginNanos) / 1'000'000 + 1;
    m_fallback.start(int(untilNextMs));
}

std::unique_ptr<Heartbeat> createAlignedHeartbeat() {
    if (auto aligned = AlignedHeartbeat::create())
        return aligned;
    qCWarning(lcHeartbeat, "timerfd_create failed (%s): the timers run on Qt's timers instead",
              strerror(errno));
    return std::make_unique<QTimerHeartbeat>();
}

} // namespace platform
