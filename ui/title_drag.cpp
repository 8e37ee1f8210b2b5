// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/title_drag.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace ui {

// Filters the handle's mouse events. A left press first asks the window system to move the window;
// if that can't be started, mouse moves place the window until a button is released.
TitleDrag::TitleDrag(QWidget *handle)
    : QObject(handle)
    , m_handle(handle) {
    handle->installEventFilter(this);
}

bool TitleDrag::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_handle)
        return false;
    QWidget *window = m_handle->window();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *press = static_cast<QMouseEvent *>(event);
        if (press->button() != Qt::LeftButton)
            return false;
        QWindow *handle = window->windowHandle();
        m_following = !(handle && handle->startSystemMove());
        // Measured from the frame, since move() places the frame too. A press at (120, 60) on a
        // window at (100, 50) gives (20, 10); a pointer at (150, 60) then puts the window at (130,
        // 50).
        m_grabOffset = press->globalPosition().toPoint() - window->frameGeometry().topLeft();
        return true;
    }
    case QEvent::MouseMove:
        if (!m_following)
            return false;
        window->move(static_cast<QMouseEvent *>(event)->globalPosition().toPoint() - m_grabOffset);
        return true;
    case QEvent::MouseButtonRelease:
        m_following = false;
        return false;
    default:
        return false;
    }
}

} // namespace ui
