// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/tray_icon.h"

#include <QObject>

class QAction;

namespace platform {
class Dialogs;
}
namespace ui {
class MainWindow;
}

namespace app {

class WindowStates;

// The tray icon's mouse actions, the popup of the tray menu and its four items: "隐藏" and "显示"
// here, "退出" and "关闭闹钟" handed on to the exit sequence and the alarm stop.
//
// While any dialog of the program is up (a message box or the open-file dialog), a tray action or
// tray-menu command does nothing: no handler paused in a dialog resumes on a window that has gone
// meanwhile, and no second question opens over the first. The restore and "显示" are the
// exceptions: they bring the window back with the dialog in front of it.
class TrayMenu final : public QObject {
    Q_OBJECT

public:
    TrayMenu(ui::MainWindow &window, WindowStates &windowStates, platform::TrayIcon &tray,
             const platform::Dialogs &dialogs);

    void trayActivated(platform::TrayIcon::ActionCode code);
    // Opens the tray menu at the pointer, once: a host that opened it already is left to it.
    void popUp();
    void hideWindow();
    void showWindow();

signals:
    void exitChosen();
    void stopAlarmChosen();

private:
    // Runs `command` when `item` is chosen, unless the item is hidden or a dialog is up.
    template <typename Command> void onChosen(QAction *item, Command command);

    ui::MainWindow &m_window;
    WindowStates &m_windowStates;
    const platform::TrayIcon &m_tray;
    const platform::Dialogs &m_dialogs;
};

} // namespace app
