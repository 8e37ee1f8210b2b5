// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/backend.h"

#include <memory>

namespace platform {

class Notifications;
class Power;

// The services over the freedesktop D-Bus interfaces, shared by every back-end of a system that
// has them, on the buses of `peers`.

// The power actions (logind, the session's manager), made once the window is on the screen.
std::unique_ptr<Power> createFreedesktopPower(const BackEndPeers &peers);
// The desktop's notifications, on the session bus once the window is on the screen.
std::unique_ptr<Notifications> createFreedesktopNotifications(const BackEndPeers &peers);

} // namespace platform
