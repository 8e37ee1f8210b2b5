// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

namespace platform {

// Plays MP3 files beside the user interface. Both calls return at once.
class Sound {
public:
    // The count of the chimes: the file is played once.
    static constexpr int once = -1;

    // Why a file could not be played, in words for the user; called on the main thread.
    using FailureReport = std::function<void(const QString &reason)>;

    Sound() = default;
    virtual ~Sound() = default;
    Q_DISABLE_COPY_MOVE(Sound)

    // Plays the file at `path` `count` times in a row (once for `once`).
    virtual void play(int count, const QString &path) = 0;
    // Silences whatever play() started; no effect when nothing plays.
    virtual void stop() = 0;

    void setFailureReport(FailureReport report) { m_failureReport = std::move(report); }

protected:
    // Main thread only.
    void reportFailure(const QString &reason) const {
        if (m_failureReport)
            m_failureReport(reason);
    }

private:
    FailureReport m_failureReport;
};

} // namespace platform
