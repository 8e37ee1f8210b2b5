// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/heartbeat.h"

#include <QElapsedTimer>
#include <QMetaObject>

#include <algorithm>

namespace platform {

// Drives many timers from one shared beat. A TimerControl keeps its interval as a number of beat
// periods; beat() walks the timers and emits tick() for those that are due. Changing or holding a
// timer starts or stops the beating as needed. On destruction either side drops its link to the
// other, so either may go first.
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
    const bool wasRunning = isRunning();
    m_interval = std::max(0, milliseconds);
    const int half = Heartbeat::periodMilliseconds / 2;
    // Rounds to the nearest whole period, but at least one: 1.4 periods become 1, and 1.5 become
    // 2.
    m_periodsPerTick = std::max(1, (m_interval + half) / Heartbeat::periodMilliseconds);
    m_beatsSinceTick = 0;
    if (m_heartbeat)
        m_heartbeat->timerChanged(*this);
    if (wasRunning != isRunning())
        emit runningChanged(isRunning());
}

void TimerControl::setHeld(bool held) {
    if (held == m_held)
        return;
    m_held = held;
    if (m_heartbeat)
        m_heartbeat->timerHeldChanged(*this);
}

Heartbeat::Heartbeat(QObject *parent)
    : QObject(parent) {}

Heartbeat::~Heartbeat() {
    // Timers that outlive the heartbeat check this pointer before they call it.
    for (TimerControl *timer : std::as_const(m_timers))
        timer->m_heartbeat = nullptr;
}

TimerControl *Heartbeat::createTimer(const QString &name, QObject *parent) {
    auto *timer = new TimerControl(*this, name, parent);
    m_timers.append(timer);
    return timer;
}

void Heartbeat::requestBeat() {
    if (!m_beating || m_beatRequested)
        return;
    m_beatRequested = true;
    scheduleRequestedBeat();
}

void Heartbeat::scheduleRequestedBeat() {
    QMetaObject::invokeMethod(this, &Heartbeat::beatIfRequested, Qt::QueuedConnection);
}

void Heartbeat::beatIfRequested() {
    // A regular beat may have come since the request and cleared the flag; the queued call then
    // does nothing.
    if (m_beatRequested)
        beat();
}

std::int64_t Heartbeat::steadyMilliseconds() const {
    QElapsedTimer now;
    now.start();
    return now.msecsSinceReference();
}

void Heartbeat::beat() {
    m_beatRequested = false;
    const std::int64_t now = steadyMilliseconds();
    const int half = periodMilliseconds / 2;
    // A tick may start, stop or even remove timers: walk the list by index as it stands.
    for (qsizetype i = 0; i < m_timers.size(); ++i) {
        TimerControl *timer = m_timers.at(i);
        if (!timer->isRunning() || timer->isHeld())
            continue;
        ++timer->m_beatsSinceTick;
        // The larger of elapsed periods and counted beats decides. If beats were late and 3
        // periods passed with one beat, a timer of 3 periods ticks now, once.
        const std::int64_t periods = (now - timer->m_lastTickMs + half) / periodMilliseconds;
        if (std::max<std::int64_t>(periods, timer->m_beatsSinceTick) < timer->m_periodsPerTick)
            continue;
        // Reset before the signal, since a handler may change or delete the timer.
        timer->m_beatsSinceTick = 0;
        timer->m_lastTickMs = now;
        emit timer->tick();
    }
}

void Heartbeat::timerChanged(TimerControl &timer) {
    timer.m_lastTickMs = steadyMilliseconds();
    // Comes first, because requestBeat() ignores requests while nothing beats.
    updateBeating();
    if (timer.isRunning())
        requestBeat();
}

void Heartbeat::timerHeldChanged(TimerControl &timer) {
    updateBeating();
    if (!timer.isHeld() && timer.isRunning()) {
        // Its periods count again from now: no catching up on the ticks it was held from.
        timer.m_lastTickMs = steadyMilliseconds();
        // A full count makes the timer due at the very next beat, however long its interval.
        timer.m_beatsSinceTick = timer.m_periodsPerTick;
        requestBeat();
    }
}

void Heartbeat::forget(TimerControl *timer) {
    m_timers.removeOne(timer);
    updateBeating();
}

void Heartbeat::updateBeating() {
    const bool anyRunning =
        std::any_of(m_timers.cbegin(), m_timers.cend(),
                    [](const TimerControl *t) { return t->isRunning() && !t->isHeld(); });
    if (anyRunning == m_beating)
        return;
    m_beating = anyRunning;
    if (m_beating) {
        startBeating();
    } else {
        m_beatRequested = false;
        stopBeating();
    }
}

} // namespace platform
