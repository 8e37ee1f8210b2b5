// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/backend.h"
#include "platform/linux/wayland_globals.h"

#include <QGuiApplication>

namespace platform {

bool windowSystemDrawsTitleBars() {
    // An X11 window manager frames every window that asks for a frame.
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return true;
    // A Wayland compositor draws its clients' title bars only where it offers the decoration
    // protocol; elsewhere (GNOME's mutter) Qt draws one of its own, with minimise and maximise
    // buttons whatever the window's flags.
    constexpr int answerWithinMilliseconds = 500;
    const std::optional<QStringList> globals =
        waylandGlobals(waylandSocketPath(), answerWithinMilliseconds);
    return globals && globals->contains(QLatin1String("zxdg_decoration_manager_v1"));
}

} // namespace platform
