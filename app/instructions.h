// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace ui {
class MainWindow;
class InstructionsWindow;
} // namespace ui

namespace app {

// 按钮7 "说明": opens the instructions window beside the main window, not modal; while it is
// open, the open one comes to the front: there is never a second.
class Instructions final : public QObject {
    Q_OBJECT

public:
    explicit Instructions(ui::MainWindow &window);

    void open();
    // The open instructions window, or null.
    ui::InstructionsWindow *openWindow() const;

private:
    ui::MainWindow &m_window;
};

} // namespace app
