// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

namespace platform {

// Shows `window`, whose title is empty, with an empty caption where the window system shows one
// (a window list, a taskbar, the compositor's title). Qt gives a window without a title the
// application's name instead: on X11 when it makes the native window, on Wayland each time it
// shows it. Where the back-end has no way round that, the window is simply shown. Each back-end
// defines it.
void showWithEmptyCaption(QWidget &window);

} // namespace platform
