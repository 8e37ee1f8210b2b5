// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule/action_modes.h"

#include "ui/main_window.h"

#include <QLabel>
#include <QRadioButton>

namespace schedule {

ActionModes::ActionModes(ui::MainWindow &window)
    : QObject(&window) {
    for (QRadioButton *mode : window.actionModes()) {
        connect(mode, &QRadioButton::clicked, this,
                [&window, mode] { window.标签4->setText(mode->text()); });
    }
}

} // namespace schedule
