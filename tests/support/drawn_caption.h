// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QGroupBox>
#include <QImage>
#include <QPalette>
#include <QString>

#include <cstdlib>

// What a group box's caption looks like as drawn on its window: the pixels of the strip where the
// caption stands (the box's top edge, above the controls inside, which begin 12 pixels down, and
// as wide as the caption). Empty if they hold red ink and none in the text colour; else what was
// seen.
inline QString captionInkNotRed(const QGroupBox &box) {
    constexpr int captionRows = 12;
    const int columns = box.fontMetrics().horizontalAdvance(box.title()) + 12;
    const QRect strip(box.mapTo(box.window(), QPoint(0, 0)), QSize(columns, captionRows));
    const QImage drawn = box.window()->grab(strip).toImage();
    const QColor text = box.palette().color(QPalette::Active, QPalette::WindowText);
    int red = 0;
    int textColoured = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor pixel = drawn.pixelColor(x, y);
            if (pixel.red() >= 200 && pixel.green() <= 80 && pixel.blue() <= 80)
                ++red;
            if (std::abs(pixel.red() - text.red()) <= 60 &&
                std::abs(pixel.green() - text.green()) <= 60 &&
                std::abs(pixel.blue() - text.blue()) <= 60)
                ++textColoured;
        }
    }
    // A caption of two or more characters inks far more pixels than this in its core.
    if (red >= 10 && textColoured == 0)
        return QString();
    return QStringLiteral("the caption %1 is drawn with %2 red pixels and %3 in the text colour %4")
        .arg(box.title())
        .arg(red)
        .arg(textColoured)
        .arg(text.name());
}
