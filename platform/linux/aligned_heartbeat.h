#pragma once

#include "platform/heartbeat.h"

class QSocketNotifier;

namespace platform {

// Beats on a periodic timerfd whose beats fall just after the 10 ms boundaries of the wall clock,
// so the first beat of a new second comes a fraction of a millisecond after the second begins.
// Every beat checks where it landed on the wall clock, so after the clock jumps (set by hand, or
// on a resume from suspend) the beats follow at once.
class AlignedHeartbeat final : public Heartbeat {
    Q_OBJECT

public:
    explicit AlignedHeartbeat(QObject *parent = nullptr);
    ~AlignedHeartbeat() override;

protected:
    void startBeating() override;
    void stopBeating() override;

private:
    void onWake();
    void armNextBeat();

    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace platform
