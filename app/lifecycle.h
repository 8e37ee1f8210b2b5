// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace platform {
class Dialogs;
class Look;
class TrayIcon;
} // namespace platform
namespace ui {
class MainWindow;
}

namespace app {

class WindowStates;

// The life of the main window: the created handler, hiding to the tray, the minimised-window
// check, the exit sequence and the farewell.
class Lifecycle final : public QObject {
    Q_OBJECT

public:
    static const QString contactNumber;
    static const QString trayTooltip;
    // How long a window state must stand before the minimised-window check reads it.
    static constexpr int settleMs = 200;

    Lifecycle(ui::MainWindow &window, WindowStates &windowStates, platform::Dialogs &dialogs,
              platform::TrayIcon &tray, platform::Look &look);

    // The main window's created event.
    void created();
    // 按钮6: the window lives on as the tray icon only.
    void hideToTray();
    // The window's state changed: a minimised window goes to the tray.
    void checkMinimised();
    // 按钮5 and the tray-menu item "退出": ask, then tear down and destroy the window.
    void exitSequence();
    // Destroys the main window, however that comes about: the farewell first. A repeated request
    // has no further effect.
    void destroyWindow();
    // A termination signal or the end of the desktop session: stop the timers, remove the tray
    // icon and end at once, without a box that would wait for a click.
    void endAtOnce();

private:
    void farewell();
    void stopTimersAndRemoveTrayIcon();

    ui::MainWindow &m_window;
    WindowStates &m_windowStates;
    platform::Dialogs &m_dialogs;
    platform::TrayIcon &m_tray;
    platform::Look &m_look;
    bool m_destroying = false;
};

} // namespace app
