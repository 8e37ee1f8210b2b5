// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

namespace ui {

// A picture fitted into the control's rectangle without distortion. Reports a press of the right
// mouse button.
class PictureBox final : public QLabel {
    Q_OBJECT

public:
    PictureBox(const QPixmap &picture, QWidget *parent);

signals:
    void rightButtonPressed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitPicture();

    QPixmap m_picture;
};

} // namespace ui
