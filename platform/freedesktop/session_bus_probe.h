// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

namespace platform {

// Whether the session bus answers, asked on a socket of its own, without libdbus and without Qt's
// D-Bus thread: a bus that takes every byte and answers none holds up every connection that thread
// makes, the system bus's too, for libdbus's 25 s.
enum class SessionBusAnswer {
    Answered, // it said hello, and answered a question: a connection to it will not wait
    Absent,   // no bus where the address says (refused, no such socket): nothing to wait for
    Silent,   // connected, and nothing came back within the time given
    Unknown,  // an address that is not a local socket (tcp, autolaunch): not asked
};

// Connects to the address libdbus would take for the session bus (DBUS_SESSION_BUS_ADDRESS, else
// XDG_RUNTIME_DIR/bus), authenticates, says Hello and asks the bus its id; all of it within
// `timeout`.
SessionBusAnswer askSessionBus(std::chrono::milliseconds timeout);

} // namespace platform
