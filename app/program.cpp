#include "app/program.h"

#include "app/instructions.h"
#include "app/lifecycle.h"
#include "app/tray_loss_guard.h"
#include "app/tray_menu.h"
#include "app/unseen_clock_hold.h"
#include "app/window_states.h"
#include "platform/dialogs.h"
#include "schedule/action_modes.h"
#include "schedule/arming.h"
#include "schedule/clock_display.h"
#include "schedule/immediate_actions.h"
#include "schedule/trigger.h"
#include "sound/alarm_stop.h"
#include "sound/chimes.h"
#include "sound/ringtone.h"
#include "ui/main_window.h"

namespace app {

Program::Program(const platform::Services &services)
    : m_window(new ui::MainWindow(services.heartbeat, services.dialogs)) {
    services.dialogs.setOwnerWindow(m_window);
    // Every handler is owned by the window and goes with it.
    auto *windowStates = new WindowStates(*m_window, services.tray, services.dialogs);
    m_lifecycle =
        new Lifecycle(*m_window, *windowStates, services.dialogs, services.tray, services.look);
    auto *trayMenu = new TrayMenu(*m_window, *windowStates, services.tray, services.dialogs);
    new TrayLossGuard(*m_window, *windowStates, services.tray);
    new UnseenClockHold(*m_window);
    new Instructions(*m_window);
    new schedule::ClockDisplay(*m_window, services.clock);
    new schedule::ActionModes(*m_window);
    new schedule::Trigger(*m_window, services.power, services.sound);
    new schedule::ImmediateActions(*m_window, services.power);
    auto *arming = new schedule::Arming(*m_window, services.dialogs);
    auto *alarmStop = new sound::AlarmStop(*m_window, services.sound);
    new sound::Ringtone(*m_window);
    new sound::Chimes(*m_window, services.dialogs, services.sound);

    // The wires between the handlers.
    QObject::connect(trayMenu, &TrayMenu::exitChosen, m_lifecycle, &Lifecycle::exitSequence);
    QObject::connect(trayMenu, &TrayMenu::stopAlarmChosen, alarmStop, &sound::AlarmStop::run);
    QObject::connect(arming, &schedule::Arming::alarmCancelled, alarmStop, &sound::AlarmStop::run);
}

Program::~Program() {
    delete m_window.data();
}

void Program::start() {
    m_window->show();
    m_lifecycle->created();
}

} // namespace app
