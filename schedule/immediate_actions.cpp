// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule/immediate_actions.h"

#include "platform/power.h"
#include "ui/main_window.h"

#include <QPushButton>

namespace schedule {

// Ties each of four buttons to one power code when constructed; a click passes that code straight
// to the power service.
ImmediateActions::ImmediateActions(ui::MainWindow &window, platform::Power &power)
    : QObject(&window) {
    const QList<QPair<QPushButton *, platform::Power::Code>> buttons = {
        {window.按钮8, platform::Power::Code::PowerOff},
        {window.按钮9, platform::Power::Code::Reboot},
        {window.按钮10, platform::Power::Code::LogOff},
        {window.按钮11, platform::Power::Code::Suspend}};
    // Each lambda copies its code because the list ends with the constructor, but refers to
    // `power`, which must outlive these connections.
    for (const auto &[button, code] : buttons)
        connect(button, &QPushButton::clicked, this,
                [&power, code = code] { power.request(code); });
}

} // namespace schedule
