// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/instructions_window.h"

#include "ui/caption_group_box.h"
#include "ui/controls.h"
#include "ui/picture_box.h"
#include "ui/program_icon.h"
#include "ui/styling.h"
#include "ui/title_drag.h"

#include <QPushButton>

namespace ui {

using namespace controls;

namespace {

// A dark ground, so that the white texts read well; the red ones still stand out on it.
const QColor background(31, 42, 68);

// Sets the colour on the label itself, so the red credit line and the white lines can share one
// parent. The parent owns the label.
TransparentLabel *transparent(QWidget *parent, const QString &caption, const QColor &colour) {
    auto *label = new TransparentLabel(caption, parent);
    setTextColour(label, colour);
    return label;
}

} // namespace

TransparentLabel::TransparentLabel(const QString &caption, QWidget *parent)
    : QLabel(caption, parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Neither this nor the next line lets the label fill its rectangle, so what the parent drew
    // there stays visible behind the text.
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
}

// Has an owner, yet Qt::Window keeps it a separate top-level window; the owner deletes it if it is
// still open then. Without a frame it has no system title bar, so the title label and the X button
// below take over moving and closing.
InstructionsWindow::InstructionsWindow(QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("说明窗口"));
    // Closing destroys the window, so it must be created with new, and a plain pointer to it or
    // its controls dangles after a close.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(width, height);
    move(50, 50);
    // Only the ground and the plain text: the buttons keep their own colours.
    QPalette ground = palette();
    ground.setColor(QPalette::Window, background);
    ground.setColor(QPalette::WindowText, colour::white);
    setPalette(ground);
    setAutoFillBackground(true);

    图片框1 = place(new PictureBox(programPixmap(), this), "图片框1", {0, 0, 20, 20}, HandPointer);
    标签9 = place(label(this, "说明：", colour::blue, Qt::AlignLeft, boldFont(16)), "标签9",
                  {20, 0, 332, 20}, Enabled);
    setPanelColours(标签9, colour::blue, titleBackground());
    new TitleDrag(标签9);
    按钮2 = place(button(this, "X"), "按钮2", {354, 0, 20, 20}, TabStop);

    // Rectangles of the children count from the group box: 图片框2 at (13, 18) in a box at (3, 20)
    // stands at (16, 38) of the window.
    auto *g = 分组框1 = place(new CaptionGroupBox(QStringLiteral("说明："), colour::red, this),
                              "分组框1", {3, 20, 368, 196}, Enabled);
    图片框2 = place(new PictureBox(QPixmap(QStringLiteral(":/ui/instructions.jpg")), g), "图片框2",
                    {13, 18, 104, 104}, Enabled);
    透明标签1 = place(transparent(g, "一) 本程序功能介绍：", colour::white), "透明标签1",
                      {133, 12, 224, 24}, Enabled);
    透明标签2 = place(transparent(g, "1) 定时(关机、重启、注销）等功能", colour::white),
                      "透明标签2", {149, 36, 208, 24}, Enabled);
    透明标签3 = place(transparent(g, "2) 整点报时、半点报时、定时闹钟", colour::white), "透明标签3",
                      {149, 60, 200, 24}, Enabled);
    透明标签4 = place(transparent(g, "3) 闹钟铃声可以随便换，为MP3格式", colour::white),
                      "透明标签4", {149, 84, 208, 24}, Enabled);
    透明标签5 = place(transparent(g, "4) 可立即执行关机、重启、注销等功能", colour::white),
                      "透明标签5", {149, 116, 216, 16}, Enabled);
    // Empty, so nothing of it shows, but it can still be found by its name.
    透明标签6 = place(transparent(g, "", colour::white), "透明标签6", {21, 140, 328, 24}, Enabled);
    透明标签7 = place(transparent(g, "by：Dozaze  ", colour::red), "透明标签7", {37, 164, 184, 24},
                      Enabled);
    按钮1 = place(button(g, "确  定", boldFont(16)), "按钮1", {245, 164, 96, 24}, TabStop);

    // With WA_DeleteOnClose, close() defers the deletion to the event loop, so the clicked button
    // still exists while its signal is being delivered.
    connect(按钮2, &QPushButton::clicked, this, &QWidget::close);
    connect(按钮1, &QPushButton::clicked, this, &QWidget::close);
}

} // namespace ui
