// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace ui {
class MainWindow;
}

namespace sound {

// 按钮2 "载入": the open-file dialog, then its file name into 编辑框1, whatever the outcome.
class Ringtone final : public QObject {
    Q_OBJECT

public:
    explicit Ringtone(ui::MainWindow &window);

    void load();

private:
    ui::MainWindow &m_window;
};

} // namespace sound
