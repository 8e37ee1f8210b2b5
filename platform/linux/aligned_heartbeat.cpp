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

// Wake a little after the second begins rather than a little before it.
constexpr long lateMarginNanos = 100'000;

} // namespace

std::unique_ptr<AlignedHeartbeat> AlignedHeartbeat::create() {
    const int fd = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    return std::unique_ptr<AlignedHeartbeat>(new AlignedHeartbeat(fd));
}

AlignedHeartbeat::AlignedHeartbeat(int timerFd)
    : m_fd(timerFd)
    , m_notifier(std::make_unique<QSocketNotifier>(m_fd.get(), QSocketNotifier::Read)) {
    m_notifier->setEnabled(false);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &AlignedHeartbeat::onWake);
}

AlignedHeartbeat::~AlignedHeartbeat() = default;

void AlignedHeartbeat::startBeating() {
    m_notifier->setEnabled(true);
    armNextSecond();
}

void AlignedHeartbeat::stopBeating() {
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
    itimerspec next{};
    next.it_value.tv_sec = now.tv_sec + 1;
    next.it_value.tv_nsec = lateMarginNanos;
    timerfd_settime(m_fd.get(), TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &next, nullptr);
}

std::unique_ptr<Heartbeat> createAlignedHeartbeat() {
    if (auto aligned = AlignedHeartbeat::create())
        return aligned;
    qCWarning(lcDoduvar, "timerfd_create failed (%s): the timers run on Qt's timers instead",
              strerror(errno));
    return std::make_unique<QTimerHeartbeat>();
}

} // namespace platform
