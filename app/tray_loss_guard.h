#pragma once

#include <QObject>
#include <QTimer>

class QWidget;

namespace platform {
class TrayIcon;
}

namespace app {

// While the main window is hidden in the tray, checks once a second that the tray is still there.
// If the tray host goes away, the window comes back minimised on the taskbar: hidden with nothing
// to bring it back, it would strand an armed shutdown out of reach.
class TrayLossGuard final : public QObject {
    Q_OBJECT

public:
    static constexpr int checkIntervalMs = 1000;

    TrayLossGuard(QWidget &window, const platform::TrayIcon &tray);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void check();

    QWidget &m_window;
    const platform::TrayIcon &m_tray;
    QTimer m_checks;
};

} // namespace app
