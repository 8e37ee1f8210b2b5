// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace platform {

// The names the desktop shows for the program: the application's name, and the desktop file
// name, which Wayland compositors take as the application id. Where the desktop entry is found
// (the applications folders of XDG_DATA_HOME and XDG_DATA_DIRS), its id: a shell then shows the
// entry's name, in the user's language, and its icon. Run from the build tree, no entry can be
// found, and a shell would show a reverse-domain id as it stands: the id is then the program's
// name. Call after the application object is made and before the first window.
void announceDesktopIdentity();

} // namespace platform
