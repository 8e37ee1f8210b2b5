// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qtimer_heartbeat.h"

#include <QDateTime>

namespace platform {

namespace {

// Wake a little after the second begins rather than a little before it.
constexpr int lateMarginMs = 1;

} // namespace

QTimerHeartbeat::QTimerHeartbeat(QObject *parent)
    : Heartbeat(parent) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        beat();
        if (isBeating())
            armNextSecond();
    });
}

void QTimerHeartbeat::startBeating() {
    armNextSecond();
}

void QTimerHeartbeat::stopBeating() {
    m_timer.stop();
}

void QTimerHeartbeat::armNextSecond() {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    m_timer.start(int(1000 - now % 1000 + lateMarginMs));
}

} // namespace platform
