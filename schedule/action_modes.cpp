// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule/action_modes.h"

#include "ui/main_window.h"

#include <QLabel>
#include <QRadioButton>

namespace schedule {

// Matches buttons by identity, not by caption, so relabelling a mode leaves its power action
// alone; a button outside the table falls through to nullopt.
std::optional<platform::Power::Code> powerCodeOf(const ui::MainWindow &window,
                                                 const QRadioButton *mode) {
    using platform::Power;
    const QPair<const QRadioButton *, Power::Code> powerModes[] = {
        {window.单选框1, Power::Code::PowerOff},
        {window.单选框2, Power::Code::Reboot},
        {window.单选框3, Power::Code::LogOff},
        {window.单选框4, Power::Code::Suspend},
        {window.单选框5, Power::Code::Hibernate}};
    for (const auto &[powerMode, code] : powerModes) {
        if (mode == powerMode)
            return code;
    }
    return std::nullopt;
}

ActionModes::ActionModes(ui::MainWindow &window)
    : QObject(&window) {
    // Uses clicked, which setChecked() does not emit, so a mode selected from code leaves 标签4 as
    // it was. The connections end with this object, a child of the captured window.
    for (QRadioButton *mode : window.actionModes()) {
        connect(mode, &QRadioButton::clicked, this,
                [&window, mode] { window.标签4->setText(mode->text()); });
    }
}

} // namespace schedule
