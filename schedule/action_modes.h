// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/power.h"

#include <QObject>

#include <optional>

class QRadioButton;

namespace ui {
class MainWindow;
}

namespace schedule {

// The power action of a mode of "选项：" (单选框1 to 单选框5), or none: 闹钟, or no mode at all.
std::optional<platform::Power::Code> powerCodeOf(const ui::MainWindow &window,
                                                 const QRadioButton *mode);

// The six radio buttons of "选项：": clicking one copies its caption, the mode name, into 标签4.
class ActionModes final : public QObject {
    Q_OBJECT

public:
    explicit ActionModes(ui::MainWindow &window);
};

} // namespace schedule
