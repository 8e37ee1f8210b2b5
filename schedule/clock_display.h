// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QObject>

namespace platform {
class Clock;
}
namespace ui {
class MainWindow;
}

namespace schedule {

// The tick of 时钟1: writes the current clock text into 编辑框3 and the date-time line into 标签7,
// both from one reading of the clock.
class ClockDisplay final : public QObject {
    Q_OBJECT

public:
    ClockDisplay(ui::MainWindow &window, platform::Clock &clock);

    void tick();

private:
    ui::MainWindow &m_window;
    platform::Clock &m_clock;
    // The texts only change with the second: format them once per second, not once per tick.
    QDateTime m_formattedAt;
    QString m_clockText;
    QString m_dateTimeLine;
};

} // namespace schedule
