// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/style_look.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace platform {

void StyleLook::apply(StyleCode styleCode) {
    if (styleCode != Themed)
        return;
    QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    if (!fusion)
        return;
    QApplication::setStyle(fusion);
    // The style's own colours, not the desktop theme's: black text on white fields everywhere.
    QApplication::setPalette(fusion->standardPalette());
}

} // namespace platform
