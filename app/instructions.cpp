// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/instructions.h"

#include "platform/window_caption.h"
#include "ui/instructions_window.h"
#include "ui/main_window.h"

#include <QPushButton>

namespace app {

Instructions::Instructions(ui::MainWindow &window)
    : QObject(&window)
    , m_window(window) {
    connect(window.按钮7, &QPushButton::clicked, this, &Instructions::open);
}

void Instructions::open() {
    ui::InstructionsWindow *instructions = openWindow();
    if (!instructions)
        instructions = new ui::InstructionsWindow(&m_window);
    // Its caption is empty, in a window list too.
    platform::showWithEmptyCaption(*instructions);
    instructions->raise();
    instructions->activateWindow();
}

ui::InstructionsWindow *Instructions::openWindow() const {
    // A closed window is hidden at once and destroyed a moment later.
    const auto windows =
        m_window.findChildren<ui::InstructionsWindow *>(QString(), Qt::FindDirectChildrenOnly);
    for (ui::InstructionsWindow *instructions : windows)
        if (instructions->isVisible())
            return instructions;
    return nullptr;
}

} // namespace app
