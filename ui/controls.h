// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFlags>
#include <QFont>
#include <QRect>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// Helpers that make one control of a window definition: its name, rectangle and flags, plus the
// properties of its kind.
namespace ui::controls {

enum Flag : unsigned {
    Enabled = 0,
    Disabled = 1U << 0, // takes no input
    TabStop = 1U << 1,  // receives the focus on Tab
    HandPointer = 1U << 2,
    Checked = 1U << 3, // check boxes and radio buttons
    // Disabled only so that it takes no input: drawn in its enabled colours.
    DisplayOnly = 1U << 4 | Disabled,
};
Q_DECLARE_FLAGS(Flags, Flag)
Q_DECLARE_OPERATORS_FOR_FLAGS(Flags)

// Names the control, places it in its parent and applies the flags.
template <typename Control>
Control *place(Control *control, const char *name, const QRect &rect, Flags flags);
void applyPlacement(QWidget *control, const char *name, const QRect &rect, Flags flags);

template <typename Control>
Control *place(Control *control, const char *name, const QRect &rect, Flags flags) {
    applyPlacement(control, name, rect, flags);
    return control;
}

// A default QFont means the default control font.
QLabel *label(QWidget *parent, const QString &caption, const QColor &colour,
              Qt::Alignment alignment, const QFont &font = QFont());
QPushButton *button(QWidget *parent, const QString &caption, const QFont &font = QFont());
// An edit box with the standard sunken border, black text on white.
void setUpEditBox(QLineEdit *control, const QString &text, Qt::Alignment alignment,
                  const QFont &font);
template <typename Edit>
Edit *editBox(Edit *control, const QString &text, Qt::Alignment alignment,
              const QFont &font = QFont()) {
    setUpEditBox(control, text, alignment, font);
    return control;
}
QRadioButton *radioButton(QWidget *parent, const QString &caption);
QCheckBox *checkBox(QWidget *parent, const QString &caption);

} // namespace ui::controls
