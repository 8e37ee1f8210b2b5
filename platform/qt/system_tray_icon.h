#pragma once

#include "platform/tray_icon.h"

#include <QSystemTrayIcon>

namespace platform {

// QSystemTrayIcon: StatusNotifierItem where the desktop has a watcher, XEmbed otherwise.
class SystemTrayIcon final : public TrayIcon {
    Q_OBJECT

public:
    explicit SystemTrayIcon(QObject *parent = nullptr);

    bool isAvailable() const override;
    void install(const QIcon &image, const QString &tooltip, QMenu *menu) override;
    void remove() override;

private:
    QSystemTrayIcon m_icon;
};

} // namespace platform
