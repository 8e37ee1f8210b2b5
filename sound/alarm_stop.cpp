// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/alarm_stop.h"

#include "platform/sound.h"
#include "schedule/disarm.h"
#include "ui/main_window.h"

#include <QAction>
#include <QPushButton>

namespace sound {

// Ends a sounding or merely armed alarm in one run: the schedule is disarmed, the tray item hidden
// and the sound stopped.
AlarmStop::AlarmStop(ui::MainWindow &window, platform::Sound &sound)
    : QObject(&window)
    , m_window(window)
    , m_sound(sound) {
    connect(window.按钮3, &QPushButton::clicked, this, &AlarmStop::run);
}

void AlarmStop::run() {
    // Without this, another tick of 时钟2 within the set second would start the alarm again.
    schedule::disarm(m_window);
    m_window.stopAlarmItem->setVisible(false);
    m_sound.stop();
}

} // namespace sound
