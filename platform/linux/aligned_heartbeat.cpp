#include "platform/linux/aligned_heartbeat.h"

#include "platform/log.h"
#include "platform/qt/qtimer_heartbeat.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::int64_t nanosPerSecond = 1'000'000'000;
constexpr std::int64_t beatNanos = std::int64_t(Heartbeat::beatMilliseconds) * 1'000'000;
// Wake a little after the boundary rather than a little before it.
constexpr std::int64_t lateMarginNanos = 100'000;
// How far past the boundary a beat may land before the timer is set anew: the monotonic clock
// that the timer runs on drifts slowly against the wall clock, and the wall clock may be set.
constexpr std::int64_t realignAfterNanos = 250'000;

std::int64_t wallClockNanos() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return std::int64_t(now.tv_sec) * nanosPerSecond + now.tv_nsec;
}

} // namespace

std::unique_ptr<AlignedHeartbeat> AlignedHeartbeat::create() {
    const int fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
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
    armNextBeat();
}

void AlignedHeartbeat::stopBeating() {
    const itimerspec disarm{};
    timerfd_settime(m_fd.get(), 0, &disarm, nullptr);
    m_notifier->setEnabled(false);
}

void AlignedHeartbeat::onWake() {
    std::uint64_t expirations = 0;
    if (read(m_fd.get(), &expirations, sizeof expirations) != sizeof expirations)
        return; // spurious wake-up: the timer is still armed
    // Beats missed while the process was held up are not made up for: one beat stands for them.
    beat();
    if (!isBeating())
        return;
    const std::int64_t phase = wallClockNanos() % beatNanos;
    if (phase < lateMarginNanos / 2 || phase > realignAfterNanos)
        armNextBeat();
}

void AlignedHeartbeat::armNextBeat() {
    // The first beat just after the next 10 ms boundary of the wall clock, then one every 10 ms;
    // onWake() sets it anew only when the beats have wandered off the boundaries.
    const std::int64_t now = wallClockNanos();
    const std::int64_t delay = beatNanos - now % beatNanos + lateMarginNanos;
    itimerspec next{};
    next.it_value.tv_sec = time_t(delay / nanosPerSecond);
    next.it_value.tv_nsec = long(delay % nanosPerSecond);
    next.it_interval.tv_nsec = long(beatNanos);
    timerfd_settime(m_fd.get(), 0, &next, nullptr);
}

std::unique_ptr<Heartbeat> createAlignedHeartbeat() {
    if (auto aligned = AlignedHeartbeat::create())
        return aligned;
    qCWarning(lcDoduvar, "timerfd_create failed (%s): the timers run on Qt's timers instead",
              strerror(errno));
    return std::make_unique<QTimerHeartbeat>();
}

} // namespace platform
