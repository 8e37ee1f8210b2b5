#include "app/window_states.h"

#include "platform/tray_icon.h"

#include <QWidget>

namespace app {

void makeInvisible(QWidget &window, const platform::TrayIcon &tray) {
    if (tray.isAvailable())
        window.setVisible(false);
}

void makeVisible(QWidget &window) {
    window.setVisible(true);
    window.raise();
    window.activateWindow();
}

void minimise(QWidget &window) {
    window.setWindowState(window.windowState() | Qt::WindowMinimized);
}

void makeNormal(QWidget &window) {
    window.setWindowState(window.windowState() &
                          ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

} // namespace app
