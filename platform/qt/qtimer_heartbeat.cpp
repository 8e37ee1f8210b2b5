#include "platform/qt/qtimer_heartbeat.h"

#include <QDateTime>

namespace platform {

QTimerHeartbeat::QTimerHeartbeat(QObject *parent)
    : Heartbeat(parent) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        beat();
        if (isBeating())
            armNextBeat();
    });
}

void QTimerHeartbeat::startBeating() {
    armNextBeat();
}

void QTimerHeartbeat::stopBeating() {
    m_timer.stop();
}

void QTimerHeartbeat::armNextBeat() {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    m_timer.start(int(beatMilliseconds - now % beatMilliseconds));
}

} // namespace platform
