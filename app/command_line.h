// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

namespace app {

// The options every Linux program has, answered before anything else starts: --help and --version
// print on standard output, an unknown option or a stray argument prints a one-line error on
// standard error. Qt's own options (-platform, -session, -style, ...) pass on to the application
// object. Needs no application object: nothing is shown, no plugin is loaded, no bus is reached.
// Returns the status to exit with, or nothing when the program is to start.
std::optional<int> answerCommandLine(int argc, const char *const *argv);

} // namespace app
