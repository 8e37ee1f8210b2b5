// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

class QWidget;

namespace platform {

// A Wayland compositor minimises a window without telling it, so a window Qt takes for shown may
// be nowhere on the screen, and only the compositor's word brings it back: an activation with a
// token it honours. Call right after asking to activate such a window, or the dialog it waits on
// (Qt sends the tray host's token with that request). If that window has not become active a
// moment later, the compositor refused: `window` is unmapped and mapped again, as a new window,
// which no compositor keeps minimised, and `remapped` runs, to do the same for the dialog.
// Elsewhere, and for a window that becomes active, nothing.
void remapUnlessActivated(QWidget &window, std::function<void()> remapped);

} // namespace platform
