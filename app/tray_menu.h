#pragma once

#include "platform/services.h"

#include <QObject>

namespace ui {
class MainWindow;
}

namespace app {

// The tray icon's mouse actions, the popup of the tray menu and its items "隐藏" and "显示".
// ("退出" and "关闭闹钟" belong to the exit sequence and the alarm stop.)
class TrayMenu final : public QObject {
    Q_OBJECT

public:
    TrayMenu(ui::MainWindow &window, const platform::Services &services);

    void trayActivated(int code);
    // Opens the tray menu at the pointer, once: a host that opened it already is left to it.
    void popUp();
    void hideWindow();
    void showWindow();

private:
    ui::MainWindow &m_window;
    platform::Services m_services;
};

} // namespace app
