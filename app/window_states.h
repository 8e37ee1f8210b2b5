// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QWidget;

namespace platform {
class Dialogs;
class TrayIcon;
} // namespace platform

namespace app {

// Where the main window is: on the screen, or in the tray. Every handler that hides the window,
// brings it back or minimises it goes through here, so the window always takes the same way.
class WindowStates final : public QObject {
    Q_OBJECT

public:
    WindowStates(QWidget &window, const platform::TrayIcon &tray, platform::Dialogs &dialogs);

    // Invisible and minimised: the window lives on as the tray icon. Where no tray exists it
    // would be stranded, perhaps holding an armed shutdown: there it stays minimised on the
    // taskbar. Never behind an open dialog, which nothing in the tray could reach: then the
    // window and the dialog come to the front instead. True when the window went.
    bool hideToTray();
    // Normal and visible, in front, with any open dialog in front of it. Normal before visible:
    // a minimised window shown first is mapped iconified, and the window system's late word on
    // that would send it back to the tray.
    // A window the compositor minimised without telling the program, which it then will not
    // activate, is mapped again (see platform::remapUnlessActivated()).
    void showFromTray();
    // Minimised, but on the taskbar: the tray it was hidden in has gone.
    void showOnTaskbar();

private:
    void minimise();
    void makeNormal();

    QWidget &m_window;
    const platform::TrayIcon &m_tray;
    platform::Dialogs &m_dialogs;
};

} // namespace app
