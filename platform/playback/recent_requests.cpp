// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/playback/recent_requests.h"

#include <algorithm>

namespace platform::playback {

bool RecentRequests::admit(int count, const QString &path) {
    // Lapsed entries go first: one 999 ms old still blocks its repeat, one 1000 ms old does not.
    m_admitted.erase(
        std::remove_if(m_admitted.begin(), m_admitted.end(),
                       [](const Admitted &old) { return old.since.elapsed() >= 1000; }),
        m_admitted.end());
    const bool repeated =
        std::any_of(m_admitted.begin(), m_admitted.end(),
                    [&](const Admitted &old) { return old.count == count && old.path == path; });
    // A repeat does not restart the entry's clock: sent every 300 ms, a request passes at 0, then
    // again at 1200.
    if (repeated)
        return false;
    Admitted admitted{count, path, QElapsedTimer()};
    admitted.since.start();
    m_admitted.push_back(std::move(admitted));
    return true;
}

void RecentRequests::forgetExcept(int keptCount) {
    // Kept entries still lapse a second after they were admitted, not after this call.
    m_admitted.erase(
        std::remove_if(m_admitted.begin(), m_admitted.end(),
                       [keptCount](const Admitted &old) { return old.count != keptCount; }),
        m_admitted.end());
}

} // namespace platform::playback
