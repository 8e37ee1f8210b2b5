// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace platform {
class Power;
}
namespace ui {
class MainWindow;
}

namespace schedule {

// The four buttons of "操作：": their power action at once, with no question, in every state.
class ImmediateActions final : public QObject {
    Q_OBJECT

public:
    ImmediateActions(ui::MainWindow &window, platform::Power &power);
};

} // namespace schedule
