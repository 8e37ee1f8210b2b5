// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/tray_menu.h"

#include "app/window_states.h"
#include "platform/dialogs.h"
#include "platform/tray_icon.h"
#include "ui/main_window.h"
#include "ui/picture_box.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace app {

TrayMenu::TrayMenu(ui::MainWindow &window, WindowStates &windowStates, platform::TrayIcon &tray,
                   const platform::Dialogs &dialogs)
    : QObject(&window)
    , m_window(window)
    , m_windowStates(windowStates)
    , m_tray(tray)
    , m_dialogs(dialogs) {
    connect(&tray, &platform::TrayIcon::activated, this, &TrayMenu::trayActivated);
    connect(window.图片框1, &ui::PictureBox::rightButtonPressed, this, &TrayMenu::popUp);
    onChosen(window.hideItem, [this] { hideWindow(); });
    // Showing the window opens no box and resumes no handler: it works while a dialog is up
    // too, and brings the dialog along.
    connect(window.showItem, &QAction::triggered, this, [this] {
        if (m_window.showItem->isVisible())
            showWindow();
    });
    onChosen(window.exitItem, [this] { emit exitChosen(); });
    onChosen(window.stopAlarmItem, [this] { emit stopAlarmChosen(); });
}

template <typename Command> void TrayMenu::onChosen(QAction *item, Command command) {
    connect(item, &QAction::triggered, this, [this, item, command] {
        // An item the menu does not show is not there to choose: a click that names it anyway
        // (the exported menu takes one from any client on the bus) does nothing.
        if (item->isVisible() && !m_dialogs.isDialogOpen())
            command();
    });
}

void TrayMenu::trayActivated(platform::TrayIcon::ActionCode code) {
    // The restore brings back the window with any dialog it waits on: a dialog minimised with
    // the window, or the window in the tray behind it, must not leave nothing to click.
    if (code == platform::TrayIcon::Restore) {
        m_windowStates.showFromTray();
        return;
    }
    if (m_dialogs.isDialogOpen())
        return;
    switch (code) {
    case platform::TrayIcon::OpenMenu:
        // A host that draws the exported menu itself has it open, or wants none: a popup of our
        // own would have no input event to attach to, and open as a stray window.
        if (!m_tray.hostDrawsMenu())
            popUp();
        break;
    default:
        break;
    }
}

void TrayMenu::popUp() {
    if (!m_window.trayMenu->isVisible())
        m_window.trayMenu->popup(QCursor::pos());
}

void TrayMenu::hideWindow() {
    if (!m_windowStates.hideToTray())
        return;
    m_window.hideItem->setVisible(false);
    m_window.showItem->setVisible(true);
}

void TrayMenu::showWindow() {
    m_windowStates.showFromTray();
    m_window.showItem->setVisible(false);
    m_window.hideItem->setVisible(true);
}

} // namespace app
