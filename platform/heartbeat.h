#pragma once

#include <QList>
#include <QObject>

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

signals:
    void tick();

private:
    friend class Heartbeat;
    TimerControl(Heartbeat &heartbeat, const QString &name, QObject *parent);

    Heartbeat *m_heartbeat;
    int m_interval = 0;
    int m_beatsPerTick = 1;
    int m_beatsToNextTick = 0;
};

// One beat every 10 ms, aligned to the wall-clock second, ticks the running timer controls in the
// order in which they were created. Back-ends provide the beat source.
class Heartbeat : public QObject {
    Q_OBJECT

public:
    static constexpr int beatMilliseconds = 10;

    explicit Heartbeat(QObject *parent = nullptr)
        : QObject(parent) {}
    ~Heartbeat() override;
    Q_DISABLE_COPY_MOVE(Heartbeat)

    // The new timer is owned by `parent` and ticks after every timer created before it.
    TimerControl *createTimer(const QString &name, QObject *parent);
    bool isBeating() const { return m_beating; }

protected:
    // Called by the back-end on every beat.
    void beat();
    // The back-end starts and stops its beat source; the heartbeat calls these only when the
    // first timer starts or the last one stops.
    virtual void startBeating() = 0;
    virtual void stopBeating() = 0;

private:
    friend class TimerControl;
    void timerChanged();
    void forget(TimerControl *timer);

    QList<TimerControl *> m_timers;
    bool m_beating = false;
};

} // namespace platform
