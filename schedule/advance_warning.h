// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/notifications.h"

#include <QObject>

namespace platform {
class Dialogs;
}
namespace ui {
class MainWindow;
}

namespace schedule {

struct ArmedSchedule;

// The desktop notification before a scheduled power action (not before the alarm): one for each
// time the set second comes, shown `leadSeconds` before it, or at once with the time left when
// fewer remain as the schedule is armed. Offers the action "取消定时". Withdrawn when the
// schedule is disarmed, at the set second (once the beat that performs the action is over), and
// with the window.
//
// Reads the controls on 时钟1's tick, after the clock text has been written; changes none.
class AdvanceWarning final : public QObject {
    Q_OBJECT

public:
    static constexpr int leadSeconds = 60;

    AdvanceWarning(ui::MainWindow &window, platform::Notifications &notifications,
                   const platform::Dialogs &dialogs);
    ~AdvanceWarning() override;
    Q_DISABLE_COPY_MOVE(AdvanceWarning)

    void tick();

    // The summary and the body of the warning for `secondsLeft` seconds before the set second.
    static platform::Notifications::Notice notice(const ArmedSchedule &armed, int secondsLeft);

signals:
    // "取消定时" was chosen while the schedule stands and no message box is up.
    void cancelChosen();

private:
    void actionInvoked(platform::Notifications::Id id);
    void withdraw();
    void closeAfterBeat();

    ui::MainWindow &m_window;
    platform::Notifications &m_notifications;
    const platform::Dialogs &m_dialogs;
    platform::Notifications::Id m_shown = 0;
    // Withdrawn at the set second, once its beat is over.
    platform::Notifications::Id m_closeAfterBeat = 0;
    // The set time and mode that the warning was given for, until that second is over.
    QString m_warnedFor;
};

} // namespace schedule
