// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/desktop_identity.h"

#include <QGuiApplication>
#include <QStandardPaths>

namespace platform {

void announceDesktopIdentity() {
    // No display name: Qt would append it to every window title ("提示： — Doduvar"). The name is
    // what the tray host shows, and the window class a shell on X11 matches the entry by.
    const QString name = QStringLiteral("Doduvar");
    // The desktop entry that names the program to the desktop, once installed.
    const QString desktopEntryId = QStringLiteral("org.doduvar.Doduvar");
    QGuiApplication::setApplicationName(name);
    const bool entryFound = !QStandardPaths::locate(QStandardPaths::ApplicationsLocation,
                                                    desktopEntryId + QStringLiteral(".desktop"))
                                 .isEmpty();
    QGuiApplication::setDesktopFileName(entryFound ? desktopEntryId : name);
}

} // namespace platform
