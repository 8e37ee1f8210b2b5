// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/backend.h"
#include "platform/window_caption.h"

#include "platform/freedesktop/freedesktop_backend.h"
#include "platform/notifications.h"
#include "platform/power.h"
#include "platform/qt/qtimer_heartbeat.h"
#include "platform/qt/unavailable_sound.h"
#include "platform/termination.h"

#include <QWidget>

namespace platform {

void prepareProcess() {}

std::future<void> prepareFonts() {
    return {};
}

std::function<void()> noteMemoryBeforeTask() {
    return {};
}

bool windowSystemDrawsTitleBars() {
    return true;
}

BackEnd createBackEnd(const BackEndPeers &peers) {
    BackEnd backEnd;
    backEnd.heartbeat = std::make_unique<QTimerHeartbeat>();
    backEnd.power = createFreedesktopPower(peers);
    backEnd.sound = std::make_unique<UnavailableSound>();
    backEnd.termination = std::make_unique<TerminationWatcher>();
    // Like the power back-end's, once the window is on the screen.
    backEnd.notifications = createFreedesktopNotifications(peers);
    return backEnd;
}

void showWithEmptyCaption(QWidget &window) {
    // No way round Qt's caption for a window without a title here.
    window.show();
}

} // namespace platform
