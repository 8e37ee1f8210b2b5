// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/caption_group_box.h"

#include <QPainter>

namespace ui {

namespace {

// The caption's baseline and left edge: the caption sits in the frame's top line, above the
// controls, which start about 12 pixels down.
constexpr int captionBaseline = 11;
constexpr int captionLeft = 6;
constexpr int captionPadding = 2;

} // namespace

CaptionGroupBox::CaptionGroupBox(const QString &caption, const QColor &captionColour,
                                 QWidget *parent)
    : QGroupBox(caption, parent)
    , m_captionColour(captionColour) {}

void CaptionGroupBox::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const int frameTop = captionBaseline / 2 + 1;

    // An etched frame, drawn the same whether or not the box is disabled: the disabled ones are
    // only display-only.
    const QColor ground = palette().color(QPalette::Active, QPalette::Window);
    const QRect frame = rect().adjusted(0, frameTop, -1, -1);
    painter.setPen(ground.darker(140));
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    painter.setPen(ground.lighter(120));
    painter.drawRect(frame.adjusted(1, 1, 0, 0));

    if (title().isEmpty())
        return;
    const int width = metrics.horizontalAdvance(title()) + 2 * captionPadding;
    painter.fillRect(QRect(captionLeft, 0, width, frameTop + 2), palette().window());
    // The colour is this drawing's only, so the controls inside keep their own.
    painter.setPen(m_captionColour);
    painter.drawText(QPoint(captionLeft + captionPadding, captionBaseline), title());
}

} // namespace ui
