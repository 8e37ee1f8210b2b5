// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>

namespace platform {

// Runs `work` once, on the turn of the event loop after a window of the program was first
// exposed (its first frame is drawn within the expose), or after `latestMs` if no window is
// exposed by then. Nothing runs if `context` is destroyed first. For start-up work that need not
// come before the window is on the screen.
void afterFirstFrame(QObject *context, std::function<void()> work, int latestMs = 500);

} // namespace platform
