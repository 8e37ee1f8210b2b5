// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace ui {
class MainWindow;
}

namespace schedule {

// The six radio buttons of "选项：": clicking one copies its caption, the mode name, into 标签4.
class ActionModes final : public QObject {
    Q_OBJECT

public:
    explicit ActionModes(ui::MainWindow &window);
};

} // namespace schedule
