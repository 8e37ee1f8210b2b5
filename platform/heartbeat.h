// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>

#include <cstdint>

namespace platform {

class Heartbeat;

// A timer control of a window: it ticks every `interval` milliseconds while the interval is
// positive; 0 stops it. All timer controls beat on one shared heartbeat.
class TimerControl final : public QObject {
    Q_OBJECT

public:
    ~TimerControl() override;
    Q_DISABLE_COPY_MOVE(TimerControl)

    int interval() const { return m_interval; }
    // 0 stops the timer; a positive interval starts it, or restarts it when it already runs.
    void setInterval(int milliseconds);
    bool isRunning() const { return m_interval > 0; }

    // A held timer keeps its interval, so it still counts as running, but gets no ticks and keeps
    // the heartbeat from beating for it: for a timer whose output nothing can see for the moment.
    // Let go, it ticks at the next turn of the event loop and then as its interval says.
    void setHeld(bool held);
    bool isHeld() const { return m_held; }

signals:
    void tick();
    // The timer was started, or stopped.
    void runningChanged(bool running);

private:
    friend class Heartbeat;
    TimerControl(Heartbeat &heartbeat, const QString &name, QObject *parent);

    Heartbeat *m_heartbeat = nullptr;
    int m_interval = 0;
    bool m_held = false;
    // The interval in periods of Heartbeat::periodMilliseconds, at least one.
    int m_periodsPerTick = 1;
    int m_beatsSinceTick = 0;
    std::int64_t m_lastTickMs = 0;
};

// Ticks the running timer controls, in the order in which they were created, on every beat. Every
// input of the timers' handlers changes only at a wall-clock second or through an event, so the
// heartbeat beats only then: just after each whole second of the wall clock (the back-end's
// beat source), once at the next turn of the event loop after a timer is started or restarted,
// and once after each handled user input event. Requests that come together make one beat.
//
// A timer's interval is counted in the periods of `periodMilliseconds` that have passed since its
// last tick, and every beat counts as at least one: a 10 ms timer ticks on every beat, a 1000 ms
// timer once a second.
class Heartbeat : public QObject {
    Q_OBJECT

public:
    static constexpr int periodMilliseconds = 10;

    explicit Heartbeat(QObject *parent = nullptr);
    ~Heartbeat() override;
    Q_DISABLE_COPY_MOVE(Heartbeat)

    // The new timer is owned by `parent` and ticks after every timer created before it.
    TimerControl *createTimer(const QString &name, QObject *parent);
    // Whether a timer runs that is not held: only then does the heartbeat beat.
    bool isBeating() const { return m_beating; }

    // Asks for one beat at the next turn of the event loop (while a timer runs that is not held).
    void requestBeat();

protected:
    // One beat now; it also serves a requested beat that has not come yet.
    void beat();
    bool isBeatRequested() const { return m_beatRequested; }
    // Makes the requested beat: beatIfRequested() at the next turn of the event loop. The
    // default posts it to the loop.
    virtual void scheduleRequestedBeat();
    void beatIfRequested();
    // Milliseconds on a clock that only goes forward, for counting intervals.
    virtual std::int64_t steadyMilliseconds() const;

    // The back-end starts and stops its beat source; the heartbeat calls these only when the
    // first timer starts or the last one stops.
    virtual void startBeating() = 0;
    virtual void stopBeating() = 0;

private:
    friend class TimerControl;
    void timerChanged(TimerControl &timer);
    void timerHeldChanged(TimerControl &timer);
    void forget(TimerControl *timer);
    void updateBeating();

    QList<TimerControl *> m_timers;
    bool m_beating = false;
    bool m_beatRequested = false;
};

} // namespace platform
