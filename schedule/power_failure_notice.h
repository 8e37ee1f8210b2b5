// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/notifications.h"
#include "platform/power.h"

#include <QObject>

namespace schedule {

// Tells the user, in a desktop notification, that a power action was refused or failed, and why.
// The window stays as it is. A later failure takes the place of the earlier notification.
class PowerFailureNotice final : public QObject {
    Q_OBJECT

public:
    PowerFailureNotice(platform::Notifications &notifications, QObject *parent);

    // What the power service reports.
    void report(platform::Power::Code code, const QString &reason);

private:
    platform::Notifications &m_notifications;
    platform::Notifications::Id m_shown = 0;
};

} // namespace schedule
