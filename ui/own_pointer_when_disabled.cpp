// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/own_pointer_when_disabled.h"

#include <QEvent>
#include <QWidget>

namespace ui {

OwnPointerWhenDisabled::OwnPointerWhenDisabled(QWidget &control)
    : QObject(&control)
    , m_control(control) {
    control.installEventFilter(this);
    follow();
}

bool OwnPointerWhenDisabled::eventFilter(QObject *watched, QEvent *event) {
    if (watched == &m_control) {
        switch (event->type()) {
        case QEvent::EnabledChange:
        case QEvent::CursorChange:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            follow();
            break;
        default:
            break;
        }
    }
    return false;
}

bool OwnPointerWhenDisabled::pointerWouldDiffer() const {
    // Qt's rule: the nearest enabled ancestor that sets a pointer, or else the window's.
    const QWidget *shown = m_control.parentWidget();
    while (!shown->isWindow() && (!shown->isEnabled() || !shown->testAttribute(Qt::WA_SetCursor)))
        shown = shown->parentWidget();
    return shown->cursor().shape() != m_control.cursor().shape();
}

void OwnPointerWhenDisabled::follow() {
    QWidget *parent = m_control.parentWidget();
    const bool needed = parent && !m_control.isEnabled() && !m_control.isHidden() &&
                        parent->isEnabled() && pointerWouldDiffer();
    if (!needed) {
        if (m_area)
            m_area->hide();
        return;
    }
    if (!m_area) {
        m_area = new QWidget(parent);
        m_area->setFocusPolicy(Qt::NoFocus);
    }
    m_area->setGeometry(m_control.geometry());
    m_area->setCursor(m_control.cursor());
    // Just above the control: a later sibling that overlaps it stays on top of both.
    m_area->stackUnder(&m_control);
    m_control.stackUnder(m_area);
    m_area->show();
}

} // namespace ui
