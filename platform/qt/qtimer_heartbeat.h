#pragma once

#include "platform/heartbeat.h"

#include <QTimer>

namespace platform {

// Portable beat source: a precise single-shot QTimer re-armed on every beat for the next 10 ms
// boundary of the wall clock (millisecond resolution).
class QTimerHeartbeat final : public Heartbeat {
    Q_OBJECT

public:
    explicit QTimerHeartbeat(QObject *parent = nullptr);
    Q_DISABLE_COPY_MOVE(QTimerHeartbeat)

protected:
    void startBeating() override;
    void stopBeating() override;

private:
    void armNextBeat();

    QTimer m_timer;
};

} // namespace platform
