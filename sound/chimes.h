// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>

class QCheckBox;

namespace platform {
class Dialogs;
class Sound;
} // namespace platform
namespace ui {
class MainWindow;
}

namespace sound {

// "整点报时" and "半点报时": ticking a box with a ringtone loaded starts 时钟3, whose tick plays
// the ringtone once at every full hour or half hour whose box is ticked.
class Chimes final : public QObject {
    Q_OBJECT

public:
    Chimes(ui::MainWindow &window, platform::Dialogs &dialogs, platform::Sound &sound);

    void switched(QCheckBox *box, const QString &refusal);
    void tick();

private:
    ui::MainWindow &m_window;
    platform::Dialogs &m_dialogs;
    platform::Sound &m_sound;
    // "00时00分00秒" … "23时00分00秒" and "00时30分00秒" … "23时30分00秒".
    const QStringList m_fullHours;
    const QStringList m_halfHours;
};

} // namespace sound
