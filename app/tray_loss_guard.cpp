#include "app/tray_loss_guard.h"

#include "app/window_states.h"
#include "platform/heartbeat.h"
#include "platform/tray_icon.h"

#include <QEvent>
#include <QWidget>

namespace app {

TrayLossGuard::TrayLossGuard(QWidget &window, WindowStates &windowStates,
                             const platform::TrayIcon &tray, platform::Heartbeat &heartbeat)
    : QObject(&window)
    , m_window(window)
    , m_windowStates(windowStates)
    , m_tray(tray)
    , m_checks(heartbeat.createTimer(QStringLiteral("trayLossChecks"), this)) {
    connect(m_checks, &platform::TimerControl::tick, this, &TrayLossGuard::check);
    window.installEventFilter(this);
}

bool TrayLossGuard::eventFilter(QObject *watched, QEvent *event) {
    if (watched == &m_window) {
        if (event->type() == QEvent::Hide)
            m_checks->setInterval(checkIntervalMs);
        else if (event->type() == QEvent::Show)
            m_checks->setInterval(0);
    }
    return false;
}

void TrayLossGuard::check() {
    if (m_window.isVisible()) {
        m_checks->setInterval(0);
        return;
    }
    if (m_tray.isAvailable())
        return;
    m_checks->setInterval(0);
    m_windowStates.showOnTaskbar();
}

} // namespace app
