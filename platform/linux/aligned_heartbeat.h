#pragma once

#include "platform/heartbeat.h"
#include "platform/linux/unique_fd.h"

#include <QSocketNotifier>
#include <memory>

namespace platform {

// Beats on a periodic timerfd whose beats fall just after the 10 ms boundaries of the wall clock,
// so the first beat of a new second comes a fraction of a millisecond after the second begins.
// Every beat checks where it landed on the wall clock, so after the clock jumps (set by hand, or
// on a resume from suspend) the beats follow at once.
class AlignedHeartbeat final : public Heartbeat {
    Q_OBJECT

public:
    // Null when the system gives no timer descriptor (none left, or a kernel without timerfd).
    static std::unique_ptr<AlignedHeartbeat> create();
    ~AlignedHeartbeat() override;
    Q_DISABLE_COPY_MOVE(AlignedHeartbeat)

protected:
    void startBeating() override;
    void stopBeating() override;

private:
    explicit AlignedHeartbeat(int timerFd);
    void onWake();
    void armNextBeat();

    UniqueFd m_fd;
    // Declared after the descriptor, so it goes before the descriptor is closed.
    std::unique_ptr<QSocketNotifier> m_notifier;
};

// The aligned heartbeat where the system has one to give, else the portable QTimerHeartbeat.
std::unique_ptr<Heartbeat> createAlignedHeartbeat();

} // namespace platform
