// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls.h"

#include "ui/own_pointer_when_disabled.h"
#include "ui/styling.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace ui::controls {

namespace {

void setOwnFont(QWidget *control, const QFont &font) {
    if (font != QFont())
        control->setFont(font);
}

} // namespace

void applyPlacement(QWidget *control, const char *name, const QRect &rect, Flags flags) {
    control->setObjectName(QString::fromUtf8(name));
    control->setGeometry(rect);
    control->setFocusPolicy(flags.testFlag(TabStop) ? Qt::StrongFocus : Qt::NoFocus);
    // Set on every control: a child would otherwise show the hand of a group box around it.
    control->setCursor(flags.testFlag(HandPointer) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (auto *checkable = qobject_cast<QAbstractButton *>(control);
        checkable && flags.testFlag(Checked))
        checkable->setChecked(true);
    if (flags.testFlag(DisplayOnly)) {
        // Labels keep their colour in every state and group boxes draw themselves enabled; an
        // edit box keeps black on white.
        if (qobject_cast<QLineEdit *>(control))
            setEditColours(control, colour::black, colour::white, true);
    }
    new OwnPointerWhenDisabled(*control);
    if (flags.testFlag(Disabled))
        control->setEnabled(false);
}

QLabel *label(QWidget *parent, const QString &caption, const QColor &colour,
              Qt::Alignment alignment, const QFont &font) {
    auto *control = new QLabel(caption, parent);
    control->setTextFormat(Qt::PlainText);
    control->setAlignment(alignment | Qt::AlignVCenter);
    setTextColour(control, colour);
    setOwnFont(control, font);
    return control;
}

QPushButton *button(QWidget *parent, const QString &caption, const QFont &font) {
    auto *control = new QPushButton(caption, parent);
    control->setAutoDefault(false);
    setOwnFont(control, font);
    return control;
}

void setUpEditBox(QLineEdit *control, const QString &text, Qt::Alignment alignment,
                  const QFont &font) {
    control->setText(text);
    control->setReadOnly(true);
    control->setAlignment(alignment | Qt::AlignVCenter);
    setEditColours(control, colour::black, colour::white, false);
    // Filling its own ground, the box repaints alone when its text changes, not the group behind.
    control->setAutoFillBackground(true);
    setOwnFont(control, font);
}

QRadioButton *radioButton(QWidget *parent, const QString &caption) {
    return new QRadioButton(caption, parent);
}

QCheckBox *checkBox(QWidget *parent, const QString &caption) {
    return new QCheckBox(caption, parent);
}

} // namespace ui::controls
