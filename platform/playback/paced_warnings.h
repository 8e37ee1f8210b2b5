// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/qt/rate_limit.h"

#include <QStringList>
#include <QTimer>

namespace platform::playback {

// Writes warnings on the sound's log category, never more than one a second of real time: one
// that comes within a second of the last is told once that second is over, not dropped (a few
// are kept waiting; the same one waiting twice is told once). Main thread only.
class PacedWarnings {
public:
    PacedWarnings();
    void warn(const QString &warning);

private:
    void write(const QString &warning);
    void writeNext();

    RateLimit m_rate{RateLimit::Policy::Defer};
    QStringList m_waiting;
    QTimer m_turn;
};

} // namespace platform::playback
