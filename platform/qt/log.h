// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

namespace platform {

// The program's log, one category for each room that writes to it. Only the platform layer
// writes: no handler reads a result. QT_LOGGING_RULES="doduvar.*=false" silences them all.
Q_DECLARE_LOGGING_CATEGORY(lcPower)         // "doduvar.power": the power actions
Q_DECLARE_LOGGING_CATEGORY(lcSound)         // "doduvar.sound": playing the ringtone and chimes
Q_DECLARE_LOGGING_CATEGORY(lcTray)          // "doduvar.tray": the tray icon and its host
Q_DECLARE_LOGGING_CATEGORY(lcHeartbeat)     // "doduvar.heartbeat": the timers' beat source
Q_DECLARE_LOGGING_CATEGORY(lcTermination)   // "doduvar.termination": signals and session end
Q_DECLARE_LOGGING_CATEGORY(lcNotifications) // "doduvar.notifications": the desktop notifications

} // namespace platform
