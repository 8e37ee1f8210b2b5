/*
 * Shares one beat among many timers: beat() lowers each running timer's countdown and emits tick()
 * when it runs out. Starting, stopping or destroying a timer leads to timerChanged(), which
 * switches the beat source. Timer and heartbeat point at each other, so whichever dies first
 * detaches itself.
 */
#include "platform/heartbeat.h"

#include <algorithm>

namespace platform {

TimerControl::TimerControl(Heartbeat &heartbeat, const QString &name, QObject *parent)
    : QObject(parent)
    , m_heartbeat(&heartbeat) {
    setObjectName(name);
}

TimerControl::~TimerControl() {
    if (m_heartbeat)
        m_heartbeat->forget(this);
}

void TimerControl::setInterval(int milliseconds) {
    m_interval = std::max(0, milliseconds);
    const int half = Heartbeat::beatMilliseconds / 2;
    // Rounds to the nearest beat, at least one: were a beat 10 ms, 24 would give 2, 26 would give
    // 3, and 3 would be raised to 1.
    m_beatsPerTick = std::max(1, (m_interval + half) / Heartbeat::beatMilliseconds);
    m_beatsToNextTick = m_beatsPerTick;
    if (m_heartbeat)
        m_heartbeat->timerChanged();
}

Heartbeat::~Heartbeat() {
    for (TimerControl *timer : std::as_const(m_timers))
        timer->m_heartbeat = nullptr;
}

TimerControl *Heartbeat::createTimer(const QString &name, QObject *parent) {
    auto *timer = new TimerControl(*this, name, parent);
    m_timers.append(timer);
    return timer;
}

void Heartbeat::beat() {
    // A tick may start, stop or even remove timers: walk the list by index as it stands.
    for (qsizetype i = 0; i < m_timers.size(); ++i) {
        TimerControl *timer = m_timers.at(i);
        if (!timer->isRunning() || --timer->m_beatsToNextTick > 0)
            continue;
        // Reloaded before the signal, so that a handler calling setInterval() keeps its new
        // countdown.
        timer->m_beatsToNextTick = timer->m_beatsPerTick;
        emit timer->tick();
    }
}

void Heartbeat::timerChanged() {
    const bool anyRunning = std::any_of(m_timers.cbegin(), m_timers.cend(),
                                        [](const TimerControl *t) { return t->isRunning(); });
    if (anyRunning == m_beating)
        return;
    m_beating = anyRunning;
    if (m_beating)
        startBeating();
    else
        stopBeating();
}

void Heartbeat::forget(TimerControl *timer) {
    // Removed first: its interval may still be positive, and it would count as running.
    m_timers.removeOne(timer);
    timerChanged();
}

} // namespace platform
