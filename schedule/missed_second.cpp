// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "schedule/missed_second.h"

#include "platform/heartbeat.h"
#include "schedule/armed_schedule.h"
#include "ui/main_window.h"

#include <QLineEdit>

namespace schedule {

using platform::Clock;
using platform::Notifications;

namespace {

// More than the rounding of two wall-clock readings to their seconds.
constexpr std::int64_t slackMs = 2000;
// Added before the modulo in tick() so that midnight counts as one step: from 86399 to 0 gives (0
// - 86399 + 86400) % 86400 = 1.
constexpr int secondsPerDay = 24 * 60 * 60;

// The words that complete the notice body after the set time; an unknown cause gets the neutral
// wording at the end.
QString howItWasMissed(MissedSecond::Cause cause) {
    switch (cause) {
    case MissedSecond::Cause::Slept:
        return QStringLiteral("在电脑休眠时已经过去");
    case MissedSecond::Cause::ClockSet:
        return QStringLiteral("在电脑的时钟被调快时跳过了");
    case MissedSecond::Cause::HeldUp:
        return QStringLiteral("到来时程序没能运行");
    case MissedSecond::Cause::Unknown:
        break;
    }
    return QStringLiteral("已经错过了");
}

} // namespace

MissedSecond::MissedSecond(ui::MainWindow &window, Clock &clock, Notifications &notifications)
    : QObject(&window)
    , m_window(window)
    , m_clock(clock)
    , m_notifications(notifications) {
    connect(window.时钟1, &platform::TimerControl::tick, this, &MissedSecond::tick);
}

void MissedSecond::tick() {
    const std::optional<ArmedSchedule> armed = armedSchedule(m_window);
    if (!armed) {
        // Forgets the last reading, so the first tick after arming again has nothing to compare
        // with and idle time is not taken for a missed second.
        m_before = QDateTime();
        return;
    }
    const QDateTime now = m_clock.currentDateTime();
    const Clock::Uptime uptime = m_clock.uptime();
    const QDateTime before = m_before;
    const Clock::Uptime uptimeBefore = m_uptimeBefore;
    const int secondBefore = m_secondBefore;
    // Stored ahead of the early returns below, so that the next tick compares with this one and
    // not with an older reading.
    m_before = now;
    m_uptimeBefore = uptime;
    m_secondBefore = secondOfDay(m_window.编辑框3->text());
    // The usual beat, the same second or the next: no need to reckon in dates and time zones.
    if (!before.isValid() || secondBefore < 0 || m_secondBefore < 0 ||
        (m_secondBefore - secondBefore + secondsPerDay) % secondsPerDay <= 1)
        return;
    // A clock set back gives a negative count and also ends here.
    if (before.secsTo(now) <= 1)
        return;
    // The set second next after the one seen before: passed over when it lies before this one.
    const QTime setTime = QTime::fromMSecsSinceStartOfDay(armed->setSecond * 1000);
    QDateTime due(before.date(), setTime);
    // With 23:59:50 before, a set time of 00:00:05 and 00:00:20 now, the first `due` lies in the
    // past, so it moves to the next date, which is before now: missed.
    if (due <= before)
        due = QDateTime(before.date().addDays(1), setTime);
    if (due >= now)
        return;

    const QString action = armed->power ? armed->modeWord : QStringLiteral("闹钟");
    Notifications::Notice notice;
    notice.summary = armed->power ? QStringLiteral("定时%1没有执行").arg(action)
                                  : QStringLiteral("定时闹钟没有响");
    notice.body =
        QStringLiteral("设定的时刻 %1 %2。")
            .arg(armed->setTime, howItWasMissed(cause(before, uptimeBefore, now, uptime)));
    notice.urgency = Notifications::Urgency::Critical;
    m_shown = m_notifications.show(notice, m_shown);
}

MissedSecond::Cause MissedSecond::cause(const QDateTime &before, const Clock::Uptime &uptimeBefore,
                                        const QDateTime &after, const Clock::Uptime &uptimeAfter) {
    if (uptimeBefore.awakeMs < 0 || uptimeBefore.sinceBootMs < 0 || uptimeAfter.awakeMs < 0 ||
        uptimeAfter.sinceBootMs < 0)
        return Cause::Unknown;
    const std::int64_t awakeMs = uptimeAfter.awakeMs - uptimeBefore.awakeMs;
    // Uptime since boot less the time awake is the time asleep: 60000 ms since the last tick with
    // 5000 awake leaves 55000 slept.
    const std::int64_t sleptMs = uptimeAfter.sinceBootMs - uptimeBefore.sinceBootMs - awakeMs;
    // Sleep is tested first, because the wall clock runs on during it and the test below would
    // take it for a clock set forward.
    if (sleptMs >= slackMs)
        return Cause::Slept;
    // With 1000 ms awake, a wall clock 3600000 ms further on leaves 3599000 unexplained: it was
    // set. A program held up for 5000 ms leaves about 0 and falls through to HeldUp.
    if (before.msecsTo(after) - awakeMs >= slackMs)
        return Cause::ClockSet;
    return Cause::HeldUp;
}

} // namespace schedule
