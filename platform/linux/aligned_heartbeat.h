// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/heartbeat.h"
#include "platform/linux/unique_fd.h"

#include <QSocketNotifier>
#include <QTimer>
#include <memory>

namespace platform {

// Beats just after every whole second of the wall clock: a timerfd on CLOCK_REALTIME, armed for
// an absolute time and cancelled by the kernel when the clock is set (by hand, by time
// synchronisation, on a resume from suspend), which gives a beat at once.
class AlignedHeartbeat final : public Heartbeat {
    Q_OBJECT

public:
    // Null when the system gives no timer descriptor (none left, or a kernel without timerfd).
    static std::unique_ptr<AlignedHeartbeat> create();
    // On a descriptor made elsewhere, which it takes over and closes. One that the kernel will not
    // arm makes it beat on a precise Qt timer instead, as the portable heartbeat does.
    static std::unique_ptr<AlignedHeartbeat> createOn(int timerFd);
    ~AlignedHeartbeat() override;
    Q_DISABLE_COPY_MOVE(AlignedHeartbeat)

protected:
    void startBeating() override;
    void stopBeating() override;

private:
    explicit AlignedHeartbeat(int timerFd);
    void onWake();
    void armNextSecond();

    UniqueFd m_fd;
    // Declared after the descriptor, so it goes before the descriptor is closed.
    std::unique_ptr<QSocketNotifier> m_notifier;
    // Where the descriptor cannot be armed: a single-shot timer for just after each second.
    QTimer m_fallback;
    bool m_onQtTimers = false;
};

// The aligned heartbeat where the system has one to give, else the portable QTimerHeartbeat.
std::unique_ptr<Heartbeat> createAlignedHeartbeat();

} // namespace platform
