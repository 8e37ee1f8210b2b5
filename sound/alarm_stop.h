// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace platform {
class Sound;
}
namespace ui {
class MainWindow;
}

namespace sound {

// Silences the sound and returns the schedule to idle, with no question and no message. Run by
// 按钮3 "关闭", by the tray-menu item "关闭闹钟" and by cancelling an armed alarm.
class AlarmStop final : public QObject {
    Q_OBJECT

public:
    AlarmStop(ui::MainWindow &window, platform::Sound &sound);

    void run();

private:
    ui::MainWindow &m_window;
    platform::Sound &m_sound;
};

} // namespace sound
