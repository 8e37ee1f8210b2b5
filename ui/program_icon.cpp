// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/program_icon.h"

namespace ui {

namespace {
const QString iconResource = QStringLiteral(":/ui/doduvar.ico");
}

QIcon programIcon() {
    return QIcon(iconResource);
}

QPixmap programPixmap() {
    return QPixmap(iconResource);
}

} // namespace ui
