// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace platform {
class Dialogs;
}
namespace ui {
class MainWindow;
}

namespace schedule {

// 按钮1: "启动" arms the schedule, "取消" asks and cancels it.
class Arming final : public QObject {
    Q_OBJECT

public:
    Arming(ui::MainWindow &window, platform::Dialogs &dialogs);

    void clicked();
    void arm();
    void cancel();

signals:
    // Cancelling an armed alarm: the alarm stop runs in place of the plain disarm.
    void alarmCancelled();

private:
    QString setTimeAndMode(const QString &before, const QString &between,
                           const QString &after) const;

    ui::MainWindow &m_window;
    platform::Dialogs &m_dialogs;
};

} // namespace schedule
