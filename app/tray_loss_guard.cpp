// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/tray_loss_guard.h"

#include "app/window_states.h"
#include "platform/tray_icon.h"

#include <QWidget>

namespace app {

// Reacts to changes in the tray's availability: check() leaves a visible window, or one whose tray
// still works, as it is, and otherwise has WindowStates put the window on the taskbar.
TrayLossGuard::TrayLossGuard(QWidget &window, WindowStates &windowStates,
                             const platform::TrayIcon &tray)
    : QObject(&window)
    , m_window(window)
    , m_windowStates(windowStates)
    , m_tray(tray) {
    connect(&tray, &platform::TrayIcon::availabilityChanged, this, &TrayLossGuard::check);
}

void TrayLossGuard::check() {
    if (m_window.isVisible() || m_tray.isAvailable())
        return;
    m_windowStates.showOnTaskbar();
}

} // namespace app
