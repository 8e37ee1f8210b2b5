#include "platform/backend.h"
#include "platform/window_caption.h"

#include "platform/freedesktop/dbus_notifications.h"
#include "platform/freedesktop/dbus_power.h"
#include "platform/qt/deferred_power.h"
#include "platform/qt/qtimer_heartbeat.h"
#include "platform/qt/unavailable_sound.h"
#include "platform/termination.h"

#include <QDBusConnection>

namespace platform {

void prepareProcess() {}

std::future<void> prepareFonts() {
    return {};
}

void returnFreedMemory() {}

BackEnd createBackEnd(Clock & /*clock*/) {
    BackEnd backEnd;
    backEnd.heartbeat = std::make_unique<QTimerHeartbeat>();
    // The buses are connected to once the window is on the screen.
    backEnd.power = std::make_unique<DeferredPower>([]() -> std::unique_ptr<Power> {
        return std::make_unique<DbusPower>(ReconnectingBus::systemBus(),
                                           QDBusConnection::sessionBus());
    });
    backEnd.sound = std::make_unique<UnavailableSound>();
    backEnd.termination = std::make_unique<TerminationWatcher>();
    // Like the power back-end's, once the window is on the screen.
    backEnd.notifications =
        std::make_unique<DbusNotifications>([] { return QDBusConnection::sessionBus(); });
    return backEnd;
}

void keepCaptionEmpty(QWidget & /*window*/) {
    // No window system of its own to ask: Qt's caption stands.
}

} // namespace platform
