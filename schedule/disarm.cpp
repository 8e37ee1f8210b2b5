// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule/disarm.h"

#include "platform/heartbeat.h"
#include "ui/main_window.h"

#include <QLineEdit>
#include <QPushButton>

namespace schedule {

// Undoes what arming set up; with 按钮1 reading "启动" again, the next click arms a new schedule
// instead of asking to cancel this one.
void disarm(ui::MainWindow &window) {
    window.编辑框7->clear();
    window.时钟2->setInterval(0);
    window.按钮1->setText(QStringLiteral("启动"));
    for (QWidget *input : window.scheduleInputs())
        input->setEnabled(true);
}

} // namespace schedule
