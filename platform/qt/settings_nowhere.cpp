// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/settings_nowhere.h"

#include <QSettings>

namespace platform {

void keepSettingsNowhere() {
    // Not a folder, and no folder can be made there: opening, locking and writing all fail, and
    // Qt drops what it meant to store. The file dialog asks for the native format of the user's
    // scope by name, which setDefaultFormat() does not reach.
    const QString nowhere = QStringLiteral("/dev/null");
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, nowhere);
}

} // namespace platform
