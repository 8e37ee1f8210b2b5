// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace ui {
class MainWindow;
}

namespace app {

// Holds the clock timer 时钟1 while nothing can see what it writes: the main window is hidden in
// the tray, no schedule is armed (时钟2 stopped) and no chime runs (时钟3 stopped). Then nothing in
// the process needs to wake at all. As soon as the window is shown, or one of the two timers
// starts, the clock is let go and ticks at once, before the window's first frame. Qt's picture
// cache is emptied whenever the window is hidden, so that its clean-up timer has nothing to do:
// in the tray only the beat of an armed schedule or a chime wakes the process.
class UnseenClockHold final : public QObject {
    Q_OBJECT

public:
    explicit UnseenClockHold(ui::MainWindow &window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void update();

    ui::MainWindow &m_window;
};

} // namespace app
