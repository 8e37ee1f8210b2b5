// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// The socket of the Wayland compositor that this process's windows go to: $WAYLAND_DISPLAY
// (wayland-0 when unset), under $XDG_RUNTIME_DIR unless it is a full path. Empty when there is
// none to connect to again (Qt was handed an open connection in $WAYLAND_SOCKET).
QString waylandSocketPath();

// The interfaces that the compositor at `socketPath` offers (its registry's globals), asked on a
// connection of its own that is closed again; nothing when it does not answer within
// `timeoutMilliseconds` or answers with an error.
std::optional<QStringList> waylandGlobals(const QString &socketPath, int timeoutMilliseconds);

} // namespace platform
