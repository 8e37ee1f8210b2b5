// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/alarm_failure_notice.h"

#include "schedule/armed_schedule.h"
#include "ui/main_window.h"

#include <QAction>
#include <QLineEdit>

namespace sound {

AlarmFailureNotice::AlarmFailureNotice(ui::MainWindow &window,
                                       platform::Notifications &notifications)
    : QObject(&window)
    , m_window(window)
    , m_notifications(notifications) {}

void AlarmFailureNotice::report(const QString &reason) {
    // The alarm is on from its second (a report can come as it is asked to play) until it is
    // stopped. A chime that cannot sound is told on the log only.
    const std::optional<schedule::ArmedSchedule> armed = schedule::armedSchedule(m_window);
    const bool alarmSecond = armed && !armed->power && m_window.编辑框3->text() == armed->setTime;
    if (!alarmSecond && !m_window.stopAlarmItem->isVisible())
        return;
    platform::Notifications::Notice notice;
    notice.summary = QStringLiteral("闹钟无法播放");
    notice.body = reason;
    notice.urgency = platform::Notifications::Urgency::Critical;
    m_shown = m_notifications.show(notice, m_shown);
}

} // namespace sound
