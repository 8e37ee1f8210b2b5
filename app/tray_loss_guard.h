#pragma once

#include <QObject>

class QWidget;

namespace platform {
class Heartbeat;
class TimerControl;
class TrayIcon;
} // namespace platform

namespace app {

class WindowStates;

// While the main window is hidden in the tray, checks once a second that the tray is still there.
// If the tray host goes away, the window comes back minimised on the taskbar: hidden with nothing
// to bring it back, it would strand an armed shutdown out of reach. The checks ride on the shared
// heartbeat, so they wake the process no more often than it wakes anyway.
class TrayLossGuard final : public QObject {
    Q_OBJECT

public:
    static constexpr int checkIntervalMs = 1000;

    TrayLossGuard(QWidget &window, WindowStates &windowStates, const platform::TrayIcon &tray,
                  platform::Heartbeat &heartbeat);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void check();

    QWidget &m_window;
    WindowStates &m_windowStates;
    const platform::TrayIcon &m_tray;
    platform::TimerControl *m_checks;
};

} // namespace app
