// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "schedule/power_failure_notice.h"

#include "schedule/armed_schedule.h"

namespace schedule {

// Turns a reported power failure into a critical notification, with the action's word in the
// summary and the given reason as the body. The id from each show() is kept and handed to the next
// one.
PowerFailureNotice::PowerFailureNotice(platform::Notifications &notifications, QObject *parent)
    : QObject(parent)
    , m_notifications(notifications) {}

void PowerFailureNotice::report(platform::Power::Code code, const QString &reason) {
    platform::Notifications::Notice notice;
    notice.summary = platform::actionWord(code) + QStringLiteral("没有执行");
    notice.body = reason;
    notice.urgency = platform::Notifications::Urgency::Critical;
    m_shown = m_notifications.show(notice, m_shown);
}

} // namespace schedule
