// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/notifications.h"

#include <QObject>

namespace ui {
class MainWindow;
}

namespace sound {

// Tells the user, in a desktop notification, that the alarm could not sound, and why: a failure
// the sound service reports in the alarm's second or while the alarm is on (the tray-menu item
// "关闭闹钟" shows). A later failure takes the place of the earlier notification.
class AlarmFailureNotice final : public QObject {
    Q_OBJECT

public:
    AlarmFailureNotice(ui::MainWindow &window, platform::Notifications &notifications);

    // What the sound service reports.
    void report(const QString &reason);

private:
    ui::MainWindow &m_window;
    platform::Notifications &m_notifications;
    platform::Notifications::Id m_shown = 0;
};

} // namespace sound
