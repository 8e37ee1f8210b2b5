// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule/trigger.h"

#include "platform/heartbeat.h"
#include "platform/power.h"
#include "platform/sound.h"
#include "schedule/action_modes.h"
#include "ui/main_window.h"

#include <QAction>
#include <QLineEdit>
#include <QRadioButton>

namespace schedule {

Trigger::Trigger(ui::MainWindow &window, platform::Power &power, platform::Sound &sound)
    : QObject(&window)
    , m_window(window)
    , m_power(power)
    , m_sound(sound) {
    connect(window.时钟2, &platform::TimerControl::tick, this, &Trigger::tick);
}

void Trigger::tick() {
    if (m_window.编辑框3->text() != m_window.编辑框7->text())
        return;
    // Each mode is tested on its own, in order: the radio group checks at most one of them.
    for (const QRadioButton *mode : m_window.actionModes()) {
        if (!mode->isChecked())
            continue;
        if (const auto code = powerCodeOf(m_window, mode))
            m_power.request(*code);
        else
            soundTheAlarm();
    }
}

void Trigger::soundTheAlarm() {
    m_sound.play(alarmRepeatCount, m_window.编辑框1->text());
    m_window.stopAlarmItem->setVisible(true);
}

} // namespace schedule
