// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/platform_services.h"

#include "platform/heartbeat.h"
#include "platform/notifications.h"
#include "platform/power.h"
#include "platform/qt/application_events.h"
#include "platform/qt/session_bus_start.h"
#include "platform/qt/style_look.h"
#include "platform/qt/system_tray_icon.h"
#include "platform/qt/wall_clock.h"
#include "platform/qt/widget_dialogs.h"
#include "platform/sound.h"
#include "platform/termination.h"

namespace platform {

namespace {

// Both functions refer to sessionBus without owning it, so it must outlive the services and
// whatever keeps a copy of either function.
BackEndPeers peersOn(SessionBusStart &sessionBus) {
    BackEndPeers peers;
    // Asked afresh on each call: before the bus answers this gives an unconnected connection,
    // afterwards Qt's session bus, so a result fetched early does not become connected later.
    peers.sessionBus = [&sessionBus] { return sessionBus.connection(); };
    peers.whenSessionBusUp = sessionBus.whenUpFunction();
    return peers;
}

} // namespace

// The empty function makes the tray look for its host right after the first frame, without waiting
// for the bus to answer.
PlatformServices::PlatformServices(QCoreApplication &application, const BackEndPeers &peers)
    : PlatformServices(application, peers, {}) {}

PlatformServices::PlatformServices(QCoreApplication &application, SessionBusStart &sessionBus)
    : PlatformServices(application, peersOn(sessionBus), sessionBus.whenUpFunction()) {}

// Members are built in their declared order and destroyed in reverse, so the back-end, made last,
// goes first.
PlatformServices::PlatformServices(QCoreApplication &application, const BackEndPeers &peers,
                                   WhenSessionBusUp whenSessionBusUp)
    : m_applicationEvents(std::make_unique<ApplicationEvents>(application))
    , m_clock(std::make_unique<WallClock>())
    , m_dialogs(std::make_unique<WidgetDialogs>(&noteMemoryBeforeTask, &windowSystemDrawsTitleBars))
    , m_tray(std::make_unique<SystemTrayIcon>(std::move(whenSessionBusUp)))
    , m_look(std::make_unique<StyleLook>())
    , m_backEnd(createBackEnd(peers)) {}

PlatformServices::~PlatformServices() = default;

// Ownership stays here, so the result must not be used after this object is gone. Each back-end
// pointer is dereferenced unchecked and must be set.
Services PlatformServices::services() {
    return Services{*m_clock,
                    *m_dialogs,
                    *m_tray,
                    *m_look,
                    *m_backEnd.heartbeat,
                    *m_backEnd.power,
                    *m_backEnd.sound,
                    *m_backEnd.notifications,
                    *m_applicationEvents,
                    *m_backEnd.termination};
}

} // namespace platform
