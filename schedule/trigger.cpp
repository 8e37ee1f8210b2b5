// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule/trigger.h"

#include "platform/heartbeat.h"
#include "platform/power.h"
#include "platform/sound.h"
#include "ui/main_window.h"

#include <QAction>
#include <QLineEdit>
#include <QRadioButton>

namespace schedule {

using platform::Power;

Trigger::Trigger(ui::MainWindow &window, platform::Power &power, platform::Sound &sound)
    : QObject(&window)
    , m_window(window)
    , m_sound(sound)
    , m_actions({{window.单选框1, [&power] { power.request(Power::Code::PowerOff); }},
                 {window.单选框2, [&power] { power.request(Power::Code::Reboot); }},
                 {window.单选框3, [&power] { power.request(Power::Code::LogOff); }},
                 {window.单选框4, [&power] { power.request(Power::Code::Suspend); }},
                 {window.单选框5, [&power] { power.request(Power::Code::Hibernate); }},
                 {window.单选框6, [this] { soundTheAlarm(); }}}) {
    connect(window.时钟2, &platform::TimerControl::tick, this, &Trigger::tick);
}

void Trigger::tick() {
    if (m_window.编辑框3->text() != m_window.编辑框7->text())
        return;
    // Each mode is tested on its own, in order: the radio group checks at most one of them.
    for (const auto &[mode, action] : m_actions) {
        if (mode->isChecked())
            action();
    }
}

void Trigger::soundTheAlarm() {
    m_sound.play(alarmRepeatCount, m_window.编辑框1->text());
    m_window.stopAlarmItem->setVisible(true);
}

} // namespace schedule
