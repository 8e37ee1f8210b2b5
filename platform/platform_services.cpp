/*
 * Chooses at compile time which class stands behind each platform interface, and owns one object
 * of each. Linux has its own heartbeat and termination watcher, and Unix systems share the mpg123
 * sound. services() hands out references into this object, so it must outlive their users.
 */
#include "platform/platform_services.h"

#include "platform/freedesktop/dbus_power.h"
#include "platform/qt/style_look.h"
#include "platform/qt/system_tray_icon.h"
#include "platform/qt/wall_clock.h"
#include "platform/qt/widget_dialogs.h"
#include "platform/unavailable_sound.h"

#include <QCoreApplication>
#include <QLibraryInfo>

#include <QDBusConnection>

#if defined(Q_OS_UNIX)
#include "platform/mpg123/mpg123_sound.h"
#endif
#if defined(Q_OS_LINUX)
#include "platform/linux/aligned_heartbeat.h"
#include "platform/linux/signal_termination_watcher.h"
#else
#include "platform/qt/qtimer_heartbeat.h"
#endif

namespace platform {

namespace {
#if defined(Q_OS_LINUX)
using PlatformHeartbeat = AlignedHeartbeat;
using PlatformTerminationWatcher = SignalTerminationWatcher;
#else
using PlatformHeartbeat = QTimerHeartbeat;
using PlatformTerminationWatcher = TerminationWatcher;
#endif
#if defined(Q_OS_UNIX)
using PlatformSound = Mpg123Sound;
#else
using PlatformSound = UnavailableSound;
#endif
} // namespace

void prepareProcess() {
#if defined(Q_OS_LINUX)
    // A thread inherits the signal mask of the one that creates it, so one started before this
    // call would not have the signals blocked.
    SignalTerminationWatcher::blockTerminationSignals();
#endif
}

// Members are made in the order of their declaration and destroyed in reverse: the clock must stay
// declared ahead of the power and sound back-ends, which are given a reference to it.
PlatformServices::PlatformServices()
    : m_clock(std::make_unique<WallClock>())
    , m_dialogs(std::make_unique<WidgetDialogs>())
    , m_tray(std::make_unique<SystemTrayIcon>())
    , m_look(std::make_unique<StyleLook>())
    , m_heartbeat(std::make_unique<PlatformHeartbeat>())
    , m_power(std::make_unique<DbusPower>(*m_clock, QDBusConnection::systemBus(),
                                          QDBusConnection::sessionBus()))
    , m_sound(std::make_unique<PlatformSound>(*m_clock))
    , m_termination(std::make_unique<PlatformTerminationWatcher>()) {
    // The user interface is Chinese whatever the system locale: Qt's own texts too.
    if (m_qtTranslations.load(QStringLiteral("qtbase_zh_CN"),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_qtTranslations);
}

// Defaulted here because the header only declares TerminationWatcher, and deleting it needs the
// complete type.
PlatformServices::~PlatformServices() = default;

Services PlatformServices::services() {
    return Services{*m_clock, *m_dialogs, *m_tray, *m_look, *m_heartbeat, *m_power, *m_sound};
}

} // namespace platform
