// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace platform {

class ApplicationEvents;
class Clock;
class Dialogs;
class Heartbeat;
class Look;
class Notifications;
class Power;
class Sound;
class TerminationWatcher;
class TrayIcon;

// The services the program takes from its platform, handed to every part that needs one.
struct Services {
    Clock &clock;
    Dialogs &dialogs;
    TrayIcon &tray;
    Look &look;
    Heartbeat &heartbeat;
    Power &power;
    Sound &sound;
    Notifications &notifications;
    // The user's input and the session's quit request, and the requests from outside to end.
    ApplicationEvents &applicationEvents;
    TerminationWatcher &termination;
};

} // namespace platform
