// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/spin_edit.h"

#include "ui/own_pointer_when_disabled.h"

#include <QEvent>
#include <QKeyEvent>
#include <QToolButton>
#include <QWheelEvent>

namespace ui {

namespace {

// Shows a number in a read-only line edit and changes it by wrapped steps. Arrow clicks, the Up
// and Down keys and the wheel all end in stepBy(), which reads the number back from the text, so
// the text is the only store of the value. The arrows are siblings of the field, not children, so
// move, resize and enabled changes have to be passed on to them by hand.
QToolButton *arrowButton(Qt::ArrowType direction, QWidget *parent) {
    auto *button = new QToolButton(parent);
    button->setArrowType(direction);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

SpinEdit::SpinEdit(int minimum, int maximum, QWidget *parent)
    : QLineEdit(parent)
    , m_minimum(minimum)
    , m_maximum(maximum)
    , m_arrows(new QWidget(parent))
    , m_up(arrowButton(Qt::UpArrow, m_arrows))
    , m_down(arrowButton(Qt::DownArrow, m_arrows)) {
    setReadOnly(true);
    m_arrows->setObjectName(QStringLiteral("arrows"));
    // The arrows are part of the field: its pointer, not the one of the group box they sit in.
    m_arrows->setCursor(Qt::ArrowCursor);
    new OwnPointerWhenDisabled(*m_arrows);
    // The wheel over the arrows steps the field as it does over the number.
    for (QWidget *part : {m_arrows, static_cast<QWidget *>(m_up), static_cast<QWidget *>(m_down)})
        part->installEventFilter(this);
    connect(m_up, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { stepBy(-1); });
}

void SpinEdit::stepBy(int steps) {
    // Checked here because stepBy() is public and can be called while the field is disabled.
    if (!isEnabled())
        return;
    const int span = m_maximum - m_minimum + 1;
    const int value = text().toInt(); // "05" gives 5; anything else counts as 0
    // The remainder in C++ takes the sign of the dividend, hence the added span before the second
    // remainder. With limits 0 and 59, a step of -1 from 0 gives -1, then 59; a step of 1 from 59
    // gives 60, then 0.
    const int stepped = m_minimum + ((value - m_minimum + steps) % span + span) % span;
    setText(QString::number(stepped));
}

void SpinEdit::changeEvent(QEvent *event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        m_arrows->setEnabled(isEnabled());
}

void SpinEdit::moveEvent(QMoveEvent *event) {
    QLineEdit::moveEvent(event);
    placeArrows();
}

void SpinEdit::resizeEvent(QResizeEvent *event) {
    QLineEdit::resizeEvent(event);
    placeArrows();
}

void SpinEdit::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Up)
        stepBy(1);
    else if (event->key() == Qt::Key_Down)
        stepBy(-1);
    else
        QLineEdit::keyPressEvent(event);
}

void SpinEdit::wheelEvent(QWheelEvent *event) {
    stepByWheel(*event);
}

bool SpinEdit::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Wheel &&
        (watched == m_arrows || watched == m_up || watched == m_down)) {
        stepByWheel(*static_cast<QWheelEvent *>(event));
        return true;
    }
    return QLineEdit::eventFilter(watched, event);
}

void SpinEdit::stepByWheel(QWheelEvent &event) {
    const int delta = event.angleDelta().y();
    // Only the direction counts: a delta of 240 steps by one, just as 120 does. A purely sideways
    // turn has a delta of 0 and steps nothing.
    if (delta != 0)
        stepBy(delta > 0 ? 1 : -1);
    event.accept();
}

void SpinEdit::placeArrows() {
    const QRect field = geometry();
    // QRect::right() is left + width - 1, so adding 2 leaves one free pixel between field and
    // arrows.
    m_arrows->setGeometry(field.right() + 2, field.top(), arrowsWidth, field.height());
    const int half = field.height() / 2;
    m_up->setGeometry(0, 0, arrowsWidth, half);
    // The lower arrow takes the odd pixel: a height of 21 splits into 10 and 11.
    m_down->setGeometry(0, half, arrowsWidth, field.height() - half);
}

} // namespace ui
