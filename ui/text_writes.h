// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QLineEdit>

namespace ui {

// Rewriting a control with the text it already shows changes nothing, so it costs nothing: no
// repaint, no relayout.
inline void writeText(QLineEdit *edit, const QString &text) {
    if (edit->text() != text)
        edit->setText(text);
}

inline void writeCaption(QLabel *label, const QString &caption) {
    if (label->text() != caption)
        label->setText(caption);
}

} // namespace ui
