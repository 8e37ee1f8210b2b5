// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QString>
#include <functional>
#include <future>
#include <memory>

class QObject;

namespace platform {

class Heartbeat;
class Notifications;
class Power;
class Sound;
class TerminationWatcher;

// The services whose implementation depends on the system. Each back-end folder
// (platform/linux/, platform/portable/) defines prepareProcess() and createBackEnd(); the build
// links exactly one of them.
struct BackEnd {
    std::unique_ptr<Heartbeat> heartbeat;
    std::unique_ptr<Power> power;
    std::unique_ptr<Sound> sound;
    std::unique_ptr<TerminationWatcher> termination;
    std::unique_ptr<Notifications> notifications;
};

// Call first thing in main(), before the application object and before any thread starts.
void prepareProcess();

// Starts, on a thread of its own, the font set-up that the first text will need (on Linux the
// system's font configuration and its caches), so that it overlaps the start of the application
// object. Call after prepareProcess() and before the application object; wait for the result
// before the first font is registered or set. May return an invalid future: nothing to wait for.
std::future<void> prepareFonts();

// Notes which pages of the program's files (its code, its libraries', its fonts) are resident,
// before a passing task that takes many megabytes (a dialog). Call what it returns once the task
// is over: it hands back to the system the memory freed meanwhile, which the system's allocator
// keeps otherwise, and drops the file pages that only the task brought in. May return an empty
// function: nothing to hand back.
std::function<void()> noteMemoryBeforeTask();

// Whether the window system draws the title bars of the program's dialogs (an X11 window manager,
// a Wayland compositor that decorates its clients); where it does not, they draw their own. Asks
// the window system each time: call after the application object, when a dialog is first needed.
bool windowSystemDrawsTitleBars();

// What the back-end talks to: a test gives its private buses and the sound module it built.
struct BackEndPeers {
    using Connect = std::function<QDBusConnection()>;
    // Empty: the system's bus (connected again after its daemon restarts) and the session's.
    // Called once the window is on the screen, or at the first request.
    Connect systemBus;
    Connect sessionBus;
    // The sound module's file; empty for the one installed with the program.
    QString soundModule;
    // Where the session bus may answer late: `sessionBus` gives one that is not connected until
    // it has, and this runs work once it has. Empty: the session bus is taken as it stands.
    std::function<void(QObject *context, std::function<void()> work)> whenSessionBusUp;
};

// Create after the application object.
BackEnd createBackEnd(const BackEndPeers &peers = {});

} // namespace platform
