// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/unavailable_sound.h"

namespace platform {

void UnavailableSound::play(int count, const QString &path) {
    // One limit covers log and report: after a play at 0 ms, one at 400 ms is dropped, one at 1000
    // passes.
    if (!m_warnings.admit())
        return;
    qCWarning(lcSound, "%s: cannot play \"%s\" (count %d)", qUtf8Printable(m_reason),
              qUtf8Printable(path), count);
    reportFailure(m_userReason);
}

} // namespace platform
