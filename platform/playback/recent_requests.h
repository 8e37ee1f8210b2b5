// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QString>

#include <vector>

namespace platform::playback {

// The play requests let through in the last second of real (monotonic) time. Callers repeat a
// request on every tick of a second; the repeats are dropped, even when the sound the first one
// started has ended since. What the wall clock does meanwhile (set back into the same second)
// changes nothing.
class RecentRequests {
public:
    // True, and remembered, for a request unlike every one let through within the last second.
    bool admit(int count, const QString &path);
    // After a stop: the next request is a new one, whenever it comes, but for requests with
    // `keptCount` (a chime silenced in its second stays silent).
    void forgetExcept(int keptCount);

private:
    struct Admitted {
        int count;
        QString path;
        QElapsedTimer since;
    };
    std::vector<Admitted> m_admitted;
};

} // namespace platform::playback
