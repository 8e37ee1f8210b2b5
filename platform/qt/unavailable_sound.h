// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/qt/log.h"
#include "platform/qt/rate_limit.h"
#include "platform/sound.h"

namespace platform {

// The sound service of a platform without a sound back-end, or whose back-end cannot be loaded:
// it says so, at most once a second, rather than pretend: on the log with `reason`, and to the
// user with `userReason`.
class UnavailableSound final : public Sound {
public:
    explicit UnavailableSound(
        const QString &reason = QStringLiteral("no sound back-end"),
        const QString &userReason = QStringLiteral("这台电脑上的程序不能播放声音。"))
        : m_reason(reason)
        , m_userReason(userReason) {}

    void play(int count, const QString &path) override;
    void stop() override {}

private:
    const QString m_reason;
    const QString m_userReason;
    RateLimit m_warnings{RateLimit::Policy::Drop};
};

} // namespace platform
