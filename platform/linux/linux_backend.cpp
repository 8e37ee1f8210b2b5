// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/backend.h"

#include "platform/freedesktop/freedesktop_backend.h"
#include "platform/linux/aligned_heartbeat.h"
#include "platform/linux/signal_termination_watcher.h"
#include "platform/notifications.h"
#include "platform/power.h"
#include "platform/qt/module_sound.h"

#include <QtGlobal>
#include <fontconfig/fontconfig.h>

namespace platform {

void prepareProcess() {
    SignalTerminationWatcher::blockTerminationSignals();
    // On X11 Qt paints into memory it shares with the server (MIT-SHM), and before it paints an
    // area again it waits for the server to have read it: a round trip every second, for the
    // clock. Without it the changed pixels go over the connection, and the server keeps the
    // window's picture and copies it itself on an expose. The cost: a whole 670 x 502 picture
    // takes some 0.2 ms more to send, once, when the instructions window opens.
    qputenv("QT_XCB_NO_MITSHM", "1");
}

std::future<void> prepareFonts() {
    // Qt's font database starts with FcInit() (reading the configuration files and the font
    // caches), a few milliseconds that would otherwise come after the display is opened. Done here
    // first, Qt's own call finds the configuration made. Fontconfig makes its configuration once,
    // whichever thread asks first.
    return std::async(std::launch::async, [] { FcInit(); });
}

BackEnd createBackEnd(const BackEndPeers &peers) {
    BackEnd backEnd;
    backEnd.heartbeat = createAlignedHeartbeat();
    backEnd.power = createFreedesktopPower(peers);
    backEnd.sound = std::make_unique<ModuleSound>(
        peers.soundModule.isEmpty() ? ModuleSound::installedModule() : peers.soundModule);
    backEnd.termination = std::make_unique<SignalTerminationWatcher>();
    // Like the power back-end's, once the window is on the screen.
    backEnd.notifications = createFreedesktopNotifications(peers);
    return backEnd;
}

} // namespace platform
