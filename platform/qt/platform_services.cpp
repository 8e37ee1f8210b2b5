#include "platform/qt/platform_services.h"

#include "platform/heartbeat.h"
#include "platform/notifications.h"
#include "platform/power.h"
#include "platform/qt/settings_nowhere.h"
#include "platform/qt/style_look.h"
#include "platform/qt/system_tray_icon.h"
#include "platform/qt/wall_clock.h"
#include "platform/qt/widget_dialogs.h"
#include "platform/sound.h"
#include "platform/termination.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace platform {

PlatformServices::PlatformServices()
    : m_clock(std::make_unique<WallClock>())
    , m_dialogs(std::make_unique<WidgetDialogs>(&returnFreedMemory))
    , m_tray(std::make_unique<SystemTrayIcon>())
    , m_look(std::make_unique<StyleLook>())
    , m_backEnd(createBackEnd(*m_clock)) {
    keepSettingsNowhere();
    // The user interface is Chinese whatever the system locale: Qt's own texts too, and the
    // locale of the widgets and dialogs (file types, numbers, dates).
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    if (m_qtTranslations.load(QStringLiteral("qtbase_zh_CN"),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_qtTranslations);
}

PlatformServices::~PlatformServices() = default;

Services PlatformServices::services() {
    return Services{*m_clock,
                    *m_dialogs,
                    *m_tray,
                    *m_look,
                    *m_backEnd.heartbeat,
                    *m_backEnd.power,
                    *m_backEnd.sound,
                    *m_backEnd.notifications};
}

} // namespace platform
