// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <functional>

class QRadioButton;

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
    platform::Sound &m_sound;
    // Each mode's action, in the order the modes are tested.
    const QList<QPair<QRadioButton *, std::function<void()>>> m_actions;
};

} // namespace schedule
