#include "platform/backend.h"

#include "platform/freedesktop/dbus_power.h"
#include "platform/linux/aligned_heartbeat.h"
#include "platform/linux/signal_termination_watcher.h"
#include "platform/module_sound.h"

#include <QDBusConnection>

namespace platform {

void prepareProcess() {
    SignalTerminationWatcher::blockTerminationSignals();
}

BackEnd createBackEnd(Clock &clock) {
    BackEnd backEnd;
    backEnd.heartbeat = createAlignedHeartbeat();
    backEnd.power = std::make_unique<DbusPower>(clock, QDBusConnection::systemBus(),
                                                QDBusConnection::sessionBus());
    backEnd.sound = std::make_unique<ModuleSound>(clock, ModuleSound::installedModule());
    backEnd.termination = std::make_unique<SignalTerminationWatcher>();
    return backEnd;
}

} // namespace platform
