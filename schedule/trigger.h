// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace platform {
class Power;
class Sound;
} // namespace platform

namespace ui {
class MainWindow;
}

namespace schedule {

// The tick of 时钟2: while the clock text equals the set time, performs the checked mode's action
// on every tick. Never disarms.
class Trigger final : public QObject {
    Q_OBJECT

public:
    static constexpr int alarmRepeatCount = 100;

    Trigger(ui::MainWindow &window, platform::Power &power, platform::Sound &sound);

    void tick();

private:
    void soundTheAlarm();

    ui::MainWindow &m_window;
    platform::Power &m_power;
    platform::Sound &m_sound;
};

} // namespace schedule
