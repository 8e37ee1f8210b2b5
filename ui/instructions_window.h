// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QWidget>

class QPushButton;

namespace ui {

class CaptionGroupBox;
class PictureBox;

// A label that draws only its text, over whatever lies behind it.
class TransparentLabel final : public QLabel {
    Q_OBJECT

public:
    TransparentLabel(const QString &caption, QWidget *parent);
};

// The instructions window and its 13 controls. Owned by the main window; not modal.
class InstructionsWindow final : public QWidget {
    Q_OBJECT

public:
    static constexpr int width = 376;
    static constexpr int height = 221;

    explicit InstructionsWindow(QWidget *owner);

    PictureBox *图片框1;
    QLabel *标签9;
    QPushButton *按钮2;
    CaptionGroupBox *分组框1;
    PictureBox *图片框2;
    TransparentLabel *透明标签1;
    TransparentLabel *透明标签2;
    TransparentLabel *透明标签3;
    TransparentLabel *透明标签4;
    TransparentLabel *透明标签5;
    TransparentLabel *透明标签6;
    TransparentLabel *透明标签7;
    QPushButton *按钮1;
};

} // namespace ui
