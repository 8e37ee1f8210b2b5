#pragma once

#include "platform/backend.h"
#include "platform/services.h"

#include <QTranslator>
#include <memory>

namespace platform {

// The real services: Qt's for what every system shares, the back-end's for the rest (see
// backend.h). Create after the application object.
class PlatformServices {
public:
    PlatformServices();
    ~PlatformServices();
    Q_DISABLE_COPY_MOVE(PlatformServices)

    Services services();
    TerminationWatcher &terminationWatcher() { return *m_backEnd.termination; }

private:
    QTranslator m_qtTranslations;
    std::unique_ptr<Clock> m_clock;
    std::unique_ptr<Dialogs> m_dialogs;
    std::unique_ptr<TrayIcon> m_tray;
    std::unique_ptr<Look> m_look;
    BackEnd m_backEnd;
};

} // namespace platform
