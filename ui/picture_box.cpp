// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/picture_box.h"

#include <QMouseEvent>

namespace ui {

// Keeps the picture at its full size and scales a fresh copy on each resize, so that repeated size
// changes don't add up to a blurred image.
PictureBox::PictureBox(const QPixmap &picture, QWidget *parent)
    : QLabel(parent)
    , m_picture(picture) {
    setAlignment(Qt::AlignCenter);
    fitPicture();
}

void PictureBox::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::RightButton)
        emit rightButtonPressed();
    QLabel::mousePressEvent(event);
}

void PictureBox::resizeEvent(QResizeEvent *event) {
    QLabel::resizeEvent(event);
    fitPicture();
}

void PictureBox::fitPicture() {
    // Nothing can be scaled from a null picture or into an empty rectangle.
    if (m_picture.isNull() || size().isEmpty())
        return;
    setPixmap(m_picture.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace ui
