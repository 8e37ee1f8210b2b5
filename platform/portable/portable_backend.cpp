#include "platform/backend.h"

#include "platform/freedesktop/dbus_power.h"
#include "platform/qt/qtimer_heartbeat.h"
#include "platform/termination.h"
#include "platform/unavailable_sound.h"

#include <QDBusConnection>

namespace platform {

void prepareProcess() {}

BackEnd createBackEnd(Clock & /*clock*/) {
    BackEnd backEnd;
    backEnd.heartbeat = std::make_unique<QTimerHeartbeat>();
    backEnd.power =
        std::make_unique<DbusPower>(QDBusConnection::systemBus(), QDBusConnection::sessionBus());
    backEnd.sound = std::make_unique<UnavailableSound>();
    backEnd.termination = std::make_unique<TerminationWatcher>();
    return backEnd;
}

} // namespace platform
