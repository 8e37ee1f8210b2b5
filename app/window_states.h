#pragma once

class QWidget;

namespace platform {
class TrayIcon;
}

namespace app {

// Makes the main window invisible where a tray exists to bring it back from. Without a tray it
// would be stranded, perhaps holding an armed shutdown: there it stays on the taskbar.
void makeInvisible(QWidget &window, const platform::TrayIcon &tray);
void makeVisible(QWidget &window);
void minimise(QWidget &window);
void makeNormal(QWidget &window);

} // namespace app
