// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QDialog;

namespace platform {

// The title bar that a dialog draws itself where the window system draws none: its icon, its
// title and a close button, and nothing else; dragging it moves the dialog. It lies in the
// dialog's top margin and follows the dialog's width; the other margins resize a dialog that can
// be resized.
class DialogTitleBar final : public QWidget {
    Q_OBJECT
public:
    // Makes `dialog` frameless, gives it the margins of a frame and this title bar over its top.
    explicit DialogTitleBar(QDialog &dialog);

    static constexpr int barHeight = 30;
    static constexpr int borderWidth = 3;

    // Where the close button is, in the title bar.
    QRect closeButtonRect() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressingClose = false;
};

} // namespace platform
