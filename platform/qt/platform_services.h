// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/backend.h"
#include "platform/services.h"

#include <QtGlobal>
#include <functional>
#include <memory>

class QCoreApplication;

namespace platform {

// The real services: Qt's for what every system shares, the back-end's for the rest (see
// backend.h). Create after the application object, and after the process set-up that main() does
// (the settings kept nowhere, the Chinese locale and Qt's Chinese texts).
class SessionBusStart;

class PlatformServices {
public:
    explicit PlatformServices(QCoreApplication &application, const BackEndPeers &peers = {});
    // The session bus as `sessionBus` connects to it: its work waits until the bus answers.
    PlatformServices(QCoreApplication &application, SessionBusStart &sessionBus);
    ~PlatformServices();
    Q_DISABLE_COPY_MOVE(PlatformServices)

    Services services();

private:
    PlatformServices(QCoreApplication &application, const BackEndPeers &peers,
                     std::function<void(QObject *, std::function<void()>)> whenSessionBusUp);

    std::unique_ptr<ApplicationEvents> m_applicationEvents;
    std::unique_ptr<Clock> m_clock;
    std::unique_ptr<Dialogs> m_dialogs;
    std::unique_ptr<TrayIcon> m_tray;
    std::unique_ptr<Look> m_look;
    BackEnd m_backEnd;
};

} // namespace platform
