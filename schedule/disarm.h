// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace ui {
class MainWindow;
}

namespace schedule {

// Returns the schedule to idle: the set time dropped, 时钟2 stopped, 按钮1 "启动", the ten inputs
// unlocked in their order. The fields and the checked mode stay as they are.
void disarm(ui::MainWindow &window);

} // namespace schedule
