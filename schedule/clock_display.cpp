// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule/clock_display.h"

#include "platform/clock.h"
#include "platform/heartbeat.h"
#include "schedule/clock_texts.h"
#include "ui/main_window.h"
#include "ui/text_writes.h"

#include <QLabel>
#include <QLineEdit>

namespace schedule {

// Each tick of 时钟1 takes a single clock reading, renews the two cached texts when that reading
// differs from the last one formatted, and writes both out. 编辑框3 then holds the clock text that
// the trigger and the chimes compare with their own times.
ClockDisplay::ClockDisplay(ui::MainWindow &window, platform::Clock &clock)
    : QObject(&window)
    , m_window(window)
    , m_clock(clock) {
    connect(window.时钟1, &platform::TimerControl::tick, this, &ClockDisplay::tick);
}

void ClockDisplay::tick() {
    const QDateTime now = m_clock.currentDateTime();
    // A default-constructed QDateTime is invalid, so the first tick formats its texts whatever the
    // reading is.
    if (now != m_formattedAt || !m_formattedAt.isValid()) {
        m_formattedAt = now;
        m_dateTimeLine = dateTimeLine(now);
        m_clockText = clockText(now.time());
    }
    ui::writeCaption(m_window.标签7, m_dateTimeLine);
    ui::writeText(m_window.编辑框3, m_clockText);
}

} // namespace schedule
