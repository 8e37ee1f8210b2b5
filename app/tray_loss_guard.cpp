#include "app/tray_loss_guard.h"

#include "platform/tray_icon.h"

#include <QEvent>
#include <QWidget>

namespace app {

TrayLossGuard::TrayLossGuard(QWidget &window, const platform::TrayIcon &tray)
    : QObject(&window)
    , m_window(window)
    , m_tray(tray) {
    m_checks.setInterval(checkIntervalMs);
    m_checks.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_checks, &QTimer::timeout, this, &TrayLossGuard::check);
    window.installEventFilter(this);
}

bool TrayLossGuard::eventFilter(QObject *watched, QEvent *event) {
    if (watched == &m_window) {
        if (event->type() == QEvent::Hide)
            m_checks.start();
        else if (event->type() == QEvent::Show)
            m_checks.stop();
    }
    return false;
}

void TrayLossGuard::check() {
    if (m_window.isVisible()) {
        m_checks.stop();
        return;
    }
    if (m_tray.isAvailable())
        return;
    m_checks.stop();
    m_window.setWindowState(m_window.windowState() | Qt::WindowMinimized);
    m_window.setVisible(true);
}

} // namespace app
