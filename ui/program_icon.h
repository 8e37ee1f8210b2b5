// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QPixmap>

namespace ui {

// The program's own icon: 32 x 32 pixels in 256 colours.
QIcon programIcon();
QPixmap programPixmap();

} // namespace ui
