#include "platform/platform_services.h"

#include "platform/qt/style_look.h"
#include "platform/qt/system_tray_icon.h"
#include "platform/qt/wall_clock.h"
#include "platform/qt/widget_dialogs.h"

#include <QCoreApplication>
#include <QLibraryInfo>

#if defined(Q_OS_LINUX)
#include "platform/linux/aligned_heartbeat.h"
#include "platform/linux/signal_termination_watcher.h"
#else
#include "platform/qt/qtimer_heartbeat.h"
#endif

namespace platform {

void prepareProcess() {
#if defined(Q_OS_LINUX)
    SignalTerminationWatcher::blockTerminationSignals();
#endif
}

PlatformServices::PlatformServices()
    : m_clock(std::make_unique<WallClock>())
    , m_dialogs(std::make_unique<WidgetDialogs>())
    , m_tray(std::make_unique<SystemTrayIcon>())
    , m_look(std::make_unique<StyleLook>())
#if defined(Q_OS_LINUX)
    , m_heartbeat(std::make_unique<AlignedHeartbeat>())
    , m_termination(std::make_unique<SignalTerminationWatcher>())
#else
    , m_heartbeat(std::make_unique<QTimerHeartbeat>())
    , m_termination(std::make_unique<TerminationWatcher>())
#endif
{
    // The user interface is Chinese whatever the system locale: Qt's own texts too.
    if (m_qtTranslations.load(QStringLiteral("qtbase_zh_CN"),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_qtTranslations);
}

PlatformServices::~PlatformServices() = default;

Services PlatformServices::services() {
    return Services{*m_clock, *m_dialogs, *m_tray, *m_look, *m_heartbeat};
}

} // namespace platform
