// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace platform {

// The program stores nothing, but Qt's own widgets keep what they learn in the user's settings:
// the file dialog writes its history and last folder to the user's "QtProject" settings when it
// closes. Points the user's settings files at a place that can hold none, so that Qt neither
// writes them nor reads what other programs left there. Call before any widget exists.
void keepSettingsNowhere();

} // namespace platform
