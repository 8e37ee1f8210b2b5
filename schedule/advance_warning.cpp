// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "schedule/advance_warning.h"

#include "platform/dialogs.h"
#include "platform/heartbeat.h"
#include "schedule/armed_schedule.h"
#include "ui/main_window.h"

#include <QLineEdit>
#include <QMetaObject>

namespace schedule {

using platform::Notifications;

AdvanceWarning::AdvanceWarning(ui::MainWindow &window, Notifications &notifications,
                               const platform::Dialogs &dialogs)
    : QObject(&window)
    , m_window(window)
    , m_notifications(notifications)
    , m_dialogs(dialogs) {
    connect(window.时钟1, &platform::TimerControl::tick, this, &AdvanceWarning::tick);
    connect(&notifications, &Notifications::actionInvoked, this, &AdvanceWarning::actionInvoked);
    connect(&notifications, &Notifications::closed, this, [this](Notifications::Id id) {
        if (id == m_shown)
            m_shown = 0; // dismissed: not shown again for the same second
    });
}

AdvanceWarning::~AdvanceWarning() {
    withdraw();
    closeAfterBeat();
}

void AdvanceWarning::tick() {
    const std::optional<ArmedSchedule> armed = armedSchedule(m_window);
    const int secondsLeft =
        armed && armed->power ? secondsUntil(m_window.编辑框3->text(), armed->setSecond) : -1;
    // The set second itself: its action comes first, on 时钟2's tick of this beat, and the call of
    // the notification server waits until the beat is over. The warning's action is stale now.
    if (secondsLeft == 0 && m_shown != 0) {
        m_closeAfterBeat = m_shown;
        m_shown = 0;
        m_warnedFor.clear();
        QMetaObject::invokeMethod(this, &AdvanceWarning::closeAfterBeat, Qt::QueuedConnection);
        return;
    }
    // Disarmed, the alarm, or not yet within the lead.
    if (secondsLeft <= 0 || secondsLeft > leadSeconds) {
        withdraw();
        m_warnedFor.clear();
        return;
    }
    const QString occurrence = armed->setTime + armed->modeWord;
    if (occurrence == m_warnedFor)
        return;
    withdraw();
    m_warnedFor = occurrence;
    m_shown = m_notifications.show(notice(*armed, secondsLeft));
}

Notifications::Notice AdvanceWarning::notice(const ArmedSchedule &armed, int secondsLeft) {
    Notifications::Notice notice;
    notice.summary = QStringLiteral("即将") + armed.modeWord;
    notice.body = QStringLiteral("将在 %1 %2").arg(armed.setTime, armed.modeWord);
    if (secondsLeft < leadSeconds)
        notice.body += QStringLiteral("（还剩 %1 秒）").arg(secondsLeft);
    notice.body += QStringLiteral("。");
    // Critical: "do not disturb" must not hide it.
    notice.urgency = Notifications::Urgency::Critical;
    notice.action = QStringLiteral("取消定时");
    return notice;
}

void AdvanceWarning::actionInvoked(Notifications::Id id) {
    if (id == 0 || id != m_shown || m_dialogs.isMessageBoxOpen() || !armedSchedule(m_window))
        return;
    emit cancelChosen();
}

void AdvanceWarning::closeAfterBeat() {
    if (m_closeAfterBeat == 0)
        return;
    m_notifications.close(m_closeAfterBeat);
    m_closeAfterBeat = 0;
}

void AdvanceWarning::withdraw() {
    if (m_shown == 0)
        return;
    m_notifications.close(m_shown);
    m_shown = 0;
}

} // namespace schedule
