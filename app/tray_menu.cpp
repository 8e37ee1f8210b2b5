#include "app/tray_menu.h"

#include "app/window_states.h"
#include "platform/dialogs.h"
#include "platform/tray_icon.h"
#include "ui/main_window.h"
#include "ui/picture_box.h"
#include "ui/tray_command.h"

#include <QCursor>
#include <QMenu>

namespace app {

TrayMenu::TrayMenu(ui::MainWindow &window, const platform::Services &services)
    : QObject(&window)
    , m_window(window)
    , m_services(services) {
    connect(&services.tray, &platform::TrayIcon::activated, this, &TrayMenu::trayActivated);
    connect(window.图片框1, &ui::PictureBox::rightButtonPressed, this, &TrayMenu::popUp);
    ui::connectTrayCommand(window.hideItem, services.dialogs, this, [this] { hideWindow(); });
    ui::connectTrayCommand(window.showItem, services.dialogs, this, [this] { showWindow(); });
}

void TrayMenu::trayActivated(int code) {
    if (m_services.dialogs.isMessageBoxOpen())
        return;
    switch (code) {
    case platform::TrayIcon::Restore:
        // Normal before visible: a minimised window shown first is mapped iconified, and the
        // window system's late word on that would send it back to the tray.
        makeNormal(m_window);
        makeVisible(m_window);
        break;
    case platform::TrayIcon::OpenMenu:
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
    makeInvisible(m_window, m_services.tray);
    minimise(m_window);
    m_window.hideItem->setVisible(false);
    m_window.showItem->setVisible(true);
}

void TrayMenu::showWindow() {
    makeNormal(m_window);
    makeVisible(m_window);
    m_window.showItem->setVisible(false);
    m_window.hideItem->setVisible(true);
}

} // namespace app
