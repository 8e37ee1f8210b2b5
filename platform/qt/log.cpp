// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/log.h"

namespace platform {

// Defines the logging categories declared in the header. Each macro makes a function that returns
// its category; logging rules match the quoted name.
Q_LOGGING_CATEGORY(lcPower, "doduvar.power")
Q_LOGGING_CATEGORY(lcSound, "doduvar.sound")
Q_LOGGING_CATEGORY(lcTray, "doduvar.tray")
Q_LOGGING_CATEGORY(lcHeartbeat, "doduvar.heartbeat")
Q_LOGGING_CATEGORY(lcTermination, "doduvar.termination")
Q_LOGGING_CATEGORY(lcNotifications, "doduvar.notifications")

} // namespace platform
