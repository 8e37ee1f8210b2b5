// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/heartbeat.h"

#include <QTimer>

namespace platform {

// Portable beat source: a precise single-shot QTimer set, from a fresh reading of the wall clock
// on every beat, for just after the next whole second. Qt's timers run on a clock that the wall
// clock's setting does not move, so a beat after a clock set lands up to a second off, once.
class QTimerHeartbeat final : public Heartbeat {
    Q_OBJECT

public:
    explicit QTimerHeartbeat(QObject *parent = nullptr);
    Q_DISABLE_COPY_MOVE(QTimerHeartbeat)

protected:
    void startBeating() override;
    void stopBeating() override;

private:
    void armNextSecond();

    QTimer m_timer;
};

} // namespace platform
