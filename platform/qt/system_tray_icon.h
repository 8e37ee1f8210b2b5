#pragma once

#include "platform/tray_icon.h"

#include <QDBusServiceWatcher>
#include <QIcon>
#include <QPointer>
#include <QSystemTrayIcon>
#include <memory>

namespace platform {

// QSystemTrayIcon: StatusNotifierItem where the desktop has a watcher with a host, XEmbed
// otherwise. Qt settles on one of the two for the whole process when the first QSystemTrayIcon
// is made, so on a display with neither (a Wayland session whose panel starts after the program)
// none is made until a StatusNotifierItem host appears; the icon then shows at once. The tray is
// looked for once the first frame of the window is on the screen (see afterFirstFrame()).
class SystemTrayIcon final : public TrayIcon {
    Q_OBJECT

public:
    explicit SystemTrayIcon(QObject *parent = nullptr);
    ~SystemTrayIcon() override;

    bool isAvailable() const override;
    bool hostDrawsMenu() const override { return m_statusNotifier; }
    void install(const QIcon &image, const QString &tooltip, QMenu *menu) override;
    void remove() override;

private slots:
    // A StatusNotifierItem watcher or host came: make the icon if the tray is there now.
    void statusNotifierChanged();

private:
    // Finds the desktop's tray, makes the icon there and shows it if it is installed; once.
    void settle();
    void createIcon(bool statusNotifier);
    void applyToIcon();

    QDBusServiceWatcher m_watcherAppears;
    std::unique_ptr<QSystemTrayIcon> m_icon;
    bool m_statusNotifier = false;
    bool m_settled = false;
    bool m_installed = false;
    QIcon m_image;
    QString m_tooltip;
    QPointer<QMenu> m_menu;
};

} // namespace platform
