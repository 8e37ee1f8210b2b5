// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/playback/paced_warnings.h"

#include "platform/qt/log.h"

namespace platform::playback {

namespace {

constexpr int waitingKept = 8;

} // namespace

PacedWarnings::PacedWarnings() {
    m_turn.setSingleShot(true);
    QObject::connect(&m_turn, &QTimer::timeout, [this] { writeNext(); });
}

void PacedWarnings::warn(const QString &warning) {
    // A new warning is written at once only when nothing waits, so that it cannot overtake older
    // ones.
    if (m_waiting.isEmpty() && m_rate.offer() == RateLimit::Verdict::Now) {
        write(warning);
        return;
    }
    // With eight waiting, a ninth is dropped for good, which bounds the queue during a burst.
    if (m_waiting.contains(warning) || m_waiting.size() >= waitingKept)
        return;
    m_waiting.append(warning);
    if (!m_turn.isActive())
        m_turn.start(int(m_rate.msUntilFree()));
}

void PacedWarnings::writeNext() {
    if (m_waiting.isEmpty())
        return;
    // If the turn comes too early, the warning stays first in the queue and the timer is set again
    // below.
    if (m_rate.offer() == RateLimit::Verdict::Now)
        write(m_waiting.takeFirst());
    if (!m_waiting.isEmpty())
        m_turn.start(int(m_rate.msUntilFree()));
}

void PacedWarnings::write(const QString &warning) {
    qCWarning(lcSound, "%s", qUtf8Printable(warning));
}

} // namespace platform::playback
