// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/styling.h"

#include <QFontDatabase>
#include <QPalette>
#include <QWidget>

namespace ui {

namespace {

// Supplies the fonts and colours that widgets are styled with. Both font functions share one
// family list, so they fall back in the same order. The colour functions copy the widget's current
// palette, change a few roles in it and set it back, which leaves the other roles as they were and
// lets several calls build on each other.
constexpr int controlFontPixels = 12;

const QPalette::ColorGroup allGroups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

} // namespace

QStringList songFamilies() {
    return {QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("Doduvar Song"),
            QStringLiteral("Noto Serif CJK SC")};
}

void installSongSubset() {
    for (const char *style : {"Regular", "Bold"})
        QFontDatabase::addApplicationFont(
            QStringLiteral(":/ui/fonts/DoduvarSong-%1.otf").arg(QLatin1String(style)));
}

QFont boldFont(int pixelSize) {
    QFont font;
    font.setFamilies(songFamilies());
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

QFont controlFont() {
    QFont font;
    font.setFamilies(songFamilies());
    font.setPixelSize(controlFontPixels);
    return font;
}

QColor titleBackground() {
    return QColor(214, 226, 244);
}

void setTextColour(QWidget *widget, const QColor &colour) {
    QPalette palette = widget->palette();
    for (const auto group : allGroups) {
        palette.setColor(group, QPalette::WindowText, colour);
        palette.setColor(group, QPalette::Text, colour);
        palette.setColor(group, QPalette::ButtonText, colour);
    }
    widget->setPalette(palette);
}

void setEditColours(QWidget *widget, const QColor &text, const QColor &background,
                    bool alsoWhenDisabled) {
    QPalette palette = widget->palette();
    for (const auto group : allGroups) {
        // Skipping this group leaves the disabled colours the palette already has.
        if (group == QPalette::Disabled && !alsoWhenDisabled)
            continue;
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Base, background);
    }
    widget->setPalette(palette);
}

void setPanelColours(QWidget *widget, const QColor &text, const QColor &background) {
    // Must come before the palette is copied below: a copy taken earlier would hold the old text
    // colours and put them back.
    setTextColour(widget, text);
    QPalette palette = widget->palette();
    for (const auto group : allGroups)
        palette.setColor(group, QPalette::Window, background);
    widget->setPalette(palette);
    // A child widget doesn't paint its Window colour by itself; without this the background would
    // stay unseen.
    widget->setAutoFillBackground(true);
}

} // namespace ui
