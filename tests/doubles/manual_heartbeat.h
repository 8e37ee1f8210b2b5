// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/heartbeat.h"

// A heartbeat that beats when the test says so. The beats that the program asks for (a timer
// started, a user input handled) are noted, and come only when the test turns the event loop
// with beatIfRequested(); the time between beats is what the test says, 0 unless it says more.
class ManualHeartbeat final : public platform::Heartbeat {
    Q_OBJECT

public:
    void beats(int count) {
        for (int i = 0; i < count; ++i)
            beat();
    }
    // One beat `milliseconds` after the last.
    void beatAfter(int milliseconds) {
        elapsedMs += milliseconds;
        beat();
    }

    bool beatRequested() const { return isBeatRequested(); }
    // What the real heartbeats do at the next turn of the event loop.
    using platform::Heartbeat::beatIfRequested;

    int starts = 0;
    int stops = 0;
    int requestsScheduled = 0;
    std::int64_t elapsedMs = 0;

protected:
    void startBeating() override { ++starts; }
    void stopBeating() override { ++stops; }
    void scheduleRequestedBeat() override { ++requestsScheduled; }
    std::int64_t steadyMilliseconds() const override { return elapsedMs; }
};
