// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace ui {

// Over a disabled control Qt shows the pointer of its nearest enabled parent, not the control's
// own. While that would be another pointer, an empty area lies just above the control, in its
// parent, with the control's pointer: each control shows its own pointer in every state. The area
// takes the clicks that the disabled control would not have taken either.
class OwnPointerWhenDisabled final : public QObject {
    Q_OBJECT

public:
    // Watches `control`, and goes with it.
    explicit OwnPointerWhenDisabled(QWidget &control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();
    // Whether Qt would show another pointer over the control than its own.
    bool pointerWouldDiffer() const;

    QWidget &m_control;
    QPointer<QWidget> m_area;
};

} // namespace ui
