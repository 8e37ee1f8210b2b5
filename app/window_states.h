#pragma once

#include <QObject>

class QWidget;

namespace platform {
class TrayIcon;
}

namespace app {

// Where the main window is: on the screen, or in the tray. Every handler that hides the window,
// brings it back or minimises it goes through here, so the window always takes the same way.
class WindowStates final : public QObject {
    Q_OBJECT

public:
    WindowStates(QWidget &window, const platform::TrayIcon &tray);

    // Invisible and minimised: the window lives on as the tray icon. Where no tray exists it
    // would be stranded, perhaps holding an armed shutdown: there it stays minimised on the
    // taskbar.
    void hideToTray();
    // Normal and visible, in front. Normal before visible: a minimised window shown first is
    // mapped iconified, and the window system's late word on that would send it back to the tray.
    void showFromTray();
    // Minimised, but on the taskbar: the tray it was hidden in has gone.
    void showOnTaskbar();

private:
    void minimise();
    void makeNormal();

    QWidget &m_window;
    const platform::TrayIcon &m_tray;
};

} // namespace app
