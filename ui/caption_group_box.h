// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QGroupBox>

namespace ui {

// A group box whose caption has a colour of its own, in every state, without passing that colour
// on to the controls inside it.
class CaptionGroupBox final : public QGroupBox {
    Q_OBJECT

public:
    CaptionGroupBox(const QString &caption, const QColor &captionColour, QWidget *parent);

    QColor captionColour() const { return m_captionColour; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_captionColour;
};

} // namespace ui
