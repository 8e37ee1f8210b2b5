// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_states.h"

#include "platform/dialogs.h"
#include "platform/tray_icon.h"
#include "platform/window_restore.h"

#include <QWidget>

namespace app {

// Moves the window between screen, tray and taskbar by combining two separate properties, its
// visibility and its minimised flag. Hiding consults the dialogs first and then the tray; showing
// restores the window before the dialogs, so that they end up in front.
WindowStates::WindowStates(QWidget &window, const platform::TrayIcon &tray,
                           platform::Dialogs &dialogs)
    : QObject(&window)
    , m_window(window)
    , m_tray(tray)
    , m_dialogs(dialogs) {}

bool WindowStates::hideToTray() {
    if (m_dialogs.isDialogOpen()) {
        showFromTray();
        return false;
    }
    if (m_tray.isAvailable())
        m_window.setVisible(false);
    minimise();
    return true;
}

void WindowStates::showFromTray() {
    // Read before makeNormal() and setVisible() change the answer: afterwards even a window
    // fetched from the tray would count as already shown, and would be remapped needlessly.
    const bool takenForShown =
        (m_window.isVisible() && !m_window.isMinimized()) || m_dialogs.isDialogOpen();
    makeNormal();
    m_window.setVisible(true);
    m_window.raise();
    m_window.activateWindow();
    m_dialogs.bringOpenDialogsToFront();
    // Shown as far as Qt knows, the window or its dialog, yet perhaps minimised by the compositor
    // behind its back.
    if (takenForShown)
        platform::remapUnlessActivated(m_window, [this] {
            m_dialogs.mapLastDialogAgain();
            m_dialogs.bringOpenDialogsToFront();
        });
}

void WindowStates::showOnTaskbar() {
    minimise();
    m_window.setVisible(true);
}

void WindowStates::minimise() {
    // Adding the flag keeps a maximised state alongside it; makeNormal() is what drops both.
    m_window.setWindowState(m_window.windowState() | Qt::WindowMinimized);
}

void WindowStates::makeNormal() {
    m_window.setWindowState(m_window.windowState() &
                            ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

} // namespace app
