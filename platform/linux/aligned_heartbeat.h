#pragma once

#include "platform/heartbeat.h"

class QSocketNotifier;

namespace platform {

// Beats on a timerfd: each beat arms a one-shot wake-up for just after the next 10 ms boundary of
// the wall clock, so the first beat of a new second comes a fraction of a millisecond after the
// second begins. The wall clock is read afresh on every beat, so after it jumps (set by hand, a
// resume from suspend) the beats follow at once.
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
