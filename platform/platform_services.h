#pragma once

#include "platform/services.h"

#include <QTranslator>
#include <memory>

namespace platform {

class TerminationWatcher;

// Call first thing in main(), before the application object and before any thread starts.
void prepareProcess();

// The real back-ends of this platform, chosen in one place. Create after the application object.
class PlatformServices {
public:
    PlatformServices();
    ~PlatformServices();

    Services services();
    TerminationWatcher &terminationWatcher() { return *m_termination; }

private:
    QTranslator m_qtTranslations;
    std::unique_ptr<Clock> m_clock;
    std::unique_ptr<Dialogs> m_dialogs;
    std::unique_ptr<TrayIcon> m_tray;
    std::unique_ptr<Look> m_look;
    std::unique_ptr<Heartbeat> m_heartbeat;
    std::unique_ptr<Power> m_power;
    std::unique_ptr<Sound> m_sound;
    std::unique_ptr<TerminationWatcher> m_termination;
};

} // namespace platform
