// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/power.h"

#include <QString>
#include <optional>

namespace ui {
class MainWindow;
}

namespace schedule {

// An armed schedule as the controls hold it, for the notices beside the handlers: read from
// 按钮1's caption, the set time in 编辑框7 and the checked mode.
struct ArmedSchedule {
    QString setTime;
    int setSecond = 0; // of the day
    // The checked mode's own word ("关机"), and its power action; none for 闹钟.
    QString modeWord;
    std::optional<platform::Power::Code> power;
};

// The schedule while it is armed with a set time that the clock can reach and a mode checked,
// else none: such a schedule does nothing.
std::optional<ArmedSchedule> armedSchedule(const ui::MainWindow &window);

// The second of the day that a clock text ("22时30分00秒") names, or -1 when it names none.
int secondOfDay(const QString &clockText);

// How many seconds from the clock text `now` until `setSecond` comes next: 0 when they are
// equal, -1 when `now` names no second of the day.
int secondsUntil(const QString &now, int setSecond);

} // namespace schedule
