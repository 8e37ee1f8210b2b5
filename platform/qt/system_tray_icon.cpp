#include "platform/qt/system_tray_icon.h"

#include <QMenu>

namespace platform {

namespace {

TrayIcon::ActionCode codeOf(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return TrayIcon::Restore;
    case QSystemTrayIcon::Context:
        return TrayIcon::OpenMenu;
    case QSystemTrayIcon::DoubleClick:
        return TrayIcon::DoubleClick;
    case QSystemTrayIcon::MiddleClick:
        return TrayIcon::MiddleClick;
    case QSystemTrayIcon::Unknown:
        break;
    }
    return TrayIcon::NoCode;
}

} // namespace

SystemTrayIcon::SystemTrayIcon(QObject *parent)
    : TrayIcon(parent) {
    connect(&m_icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) { emit activated(codeOf(reason)); });
}

bool SystemTrayIcon::isAvailable() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void SystemTrayIcon::install(const QIcon &image, const QString &tooltip, QMenu *menu) {
    m_icon.setIcon(image);
    m_icon.setToolTip(QString(tooltip).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // A StatusNotifierItem host draws the exported context menu itself: set it before showing.
    m_icon.setContextMenu(menu);
    m_icon.show();
}

void SystemTrayIcon::remove() {
    m_icon.hide();
}

} // namespace platform
