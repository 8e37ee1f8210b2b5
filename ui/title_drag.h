// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

namespace ui {

// Dragging `handle` with the left button moves its window: through the window manager where it
// can, else by following the pointer.
class TitleDrag final : public QObject {
    Q_OBJECT

public:
    explicit TitleDrag(QWidget *handle);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_handle = nullptr;
    bool m_following = false;
    QPoint m_grabOffset;
};

} // namespace ui
