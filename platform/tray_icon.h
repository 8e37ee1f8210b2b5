// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QObject>

class QMenu;

namespace platform {

// The main window's notification-area icon.
class TrayIcon : public QObject {
    Q_OBJECT

public:
    // The codes of the mouse actions that reach the window.
    enum ActionCode : int {
        NoCode = 0,
        Restore = 2,  // a left click
        OpenMenu = 3, // a right click
        DoubleClick = 4,
        MiddleClick = 5,
    };
    Q_ENUM(ActionCode)

    using QObject::QObject;
    Q_DISABLE_COPY_MOVE(TrayIcon)

    // Whether the desktop offers a notification area at all; availabilityChanged() tells when
    // this may have changed (a tray host came or went).
    virtual bool isAvailable() const = 0;
    // Whether the tray host draws the icon's menu itself (StatusNotifierItem): a request from
    // such a host to open the menu must not open a window of the program's own.
    virtual bool hostDrawsMenu() const = 0;
    // Installs the icon; `menu` is the menu that a host which draws menus itself shows.
    virtual void install(const QIcon &image, const QString &tooltip, QMenu *menu) = 0;
    // Removes the icon; no effect when it is not installed.
    virtual void remove() = 0;

signals:
    void activated(platform::TrayIcon::ActionCode code);
    void availabilityChanged();
};

} // namespace platform
