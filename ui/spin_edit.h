// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

class QToolButton;

namespace ui {

// A read-only edit box with up and down arrows beside it. Each step moves the number in the field
// by one, wrapping within the limits, and writes it without a leading zero. The arrows sit just
// right of the field, in the parent, and follow the field's enabled state.
class SpinEdit final : public QLineEdit {
    Q_OBJECT

public:
    static constexpr int arrowsWidth = 18;

    SpinEdit(int minimum, int maximum, QWidget *parent);

    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    QWidget *arrows() const { return m_arrows; }
    void stepBy(int steps);

protected:
    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeArrows();
    void stepByWheel(QWheelEvent &event);

    int m_minimum;
    int m_maximum;
    QWidget *m_arrows = nullptr;
    QToolButton *m_up = nullptr;
    QToolButton *m_down = nullptr;
};

} // namespace ui
