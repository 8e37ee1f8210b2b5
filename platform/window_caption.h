// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

namespace platform {

// Keeps the caption that the window system shows for `window` (a window list, a taskbar) empty,
// as its title is. Qt names a window without a title after the application instead. Where the
// window system gives no way round that, nothing changes. Each back-end defines it.
void keepCaptionEmpty(QWidget &window);

} // namespace platform
