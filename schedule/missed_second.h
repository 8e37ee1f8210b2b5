// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/clock.h"
#include "platform/notifications.h"

#include <QDateTime>
#include <QObject>

namespace ui {
class MainWindow;
}

namespace schedule {

// Tells the user, in a desktop notification, when the wall clock went past an armed schedule's set
// second without showing it: the machine slept through it, the clock was set past it, or the
// program was held up. The action is not performed late: only the second itself performs it.
//
// On 时钟1's tick, while the schedule is armed: the wall clock then and at the tick before. A
// heartbeat beats at once when the clock is set or the machine resumes.
class MissedSecond final : public QObject {
    Q_OBJECT

public:
    enum class Cause { Slept, ClockSet, HeldUp, Unknown };

    MissedSecond(ui::MainWindow &window, platform::Clock &clock,
                 platform::Notifications &notifications);

    void tick();

    // Why the wall clock went from `before` to `after` (more than a second apart), from the
    // machine's uptime clocks read with them.
    static Cause cause(const QDateTime &before, const platform::Clock::Uptime &uptimeBefore,
                       const QDateTime &after, const platform::Clock::Uptime &uptimeAfter);

private:
    ui::MainWindow &m_window;
    platform::Clock &m_clock;
    platform::Notifications &m_notifications;
    QDateTime m_before;
    platform::Clock::Uptime m_uptimeBefore;
    int m_secondBefore = -1; // of the day, from the clock text
    platform::Notifications::Id m_shown = 0;
};

} // namespace schedule
