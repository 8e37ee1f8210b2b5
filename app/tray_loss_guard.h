// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QWidget;

namespace platform {
class TrayIcon;
} // namespace platform

namespace app {

class WindowStates;

// If the tray host goes away while the main window is hidden in the tray, the window comes back
// minimised on the taskbar: hidden with nothing to bring it back, it would strand an armed
// shutdown out of reach. The tray says when its host comes or goes, so nothing is polled.
class TrayLossGuard final : public QObject {
    Q_OBJECT

public:
    TrayLossGuard(QWidget &window, WindowStates &windowStates, const platform::TrayIcon &tray);

private:
    void check();

    QWidget &m_window;
    WindowStates &m_windowStates;
    const platform::TrayIcon &m_tray;
};

} // namespace app
