// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/program.h"

#include "app/instructions.h"
#include "app/lifecycle.h"
#include "app/tray_loss_guard.h"
#include "app/tray_menu.h"
#include "app/unseen_clock_hold.h"
#include "app/window_states.h"
#include "platform/dialogs.h"
#include "platform/heartbeat.h"
#include "platform/power.h"
#include "platform/qt/application_events.h"
#include "platform/sound.h"
#include "platform/termination.h"
#include "schedule/action_modes.h"
#include "schedule/advance_warning.h"
#include "schedule/arming.h"
#include "schedule/clock_display.h"
#include "schedule/immediate_actions.h"
#include "schedule/missed_second.h"
#include "schedule/power_failure_notice.h"
#include "schedule/trigger.h"
#include "sound/alarm_failure_notice.h"
#include "sound/alarm_stop.h"
#include "sound/chimes.h"
#include "sound/ringtone.h"
#include "ui/main_window.h"

#include <QCoreApplication>
#include <QPointer>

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
    // Beside the handlers: the desktop's notifications, before a scheduled power action and when
    // an action could not happen. They tick after the clock text is written.
    auto *advanceWarning =
        new schedule::AdvanceWarning(*m_window, services.notifications, services.dialogs);
    new schedule::MissedSecond(*m_window, services.clock, services.notifications);
    QPointer<schedule::PowerFailureNotice> powerFailureNotice =
        new schedule::PowerFailureNotice(services.notifications, m_window);
    QPointer<sound::AlarmFailureNotice> alarmFailureNotice =
        new sound::AlarmFailureNotice(*m_window, services.notifications);

    // The wires between the handlers, and from the platform's events to them.
    QObject::connect(trayMenu, &TrayMenu::exitChosen, m_lifecycle, &Lifecycle::exitSequence);
    QObject::connect(trayMenu, &TrayMenu::stopAlarmChosen, alarmStop, &sound::AlarmStop::run);
    QObject::connect(arming, &schedule::Arming::alarmCancelled, alarmStop, &sound::AlarmStop::run);
    // "取消定时" in the warning: the window back from the tray, then the cancel of 按钮1.
    QObject::connect(advanceWarning, &schedule::AdvanceWarning::cancelChosen, trayMenu,
                     &TrayMenu::showWindow);
    QObject::connect(advanceWarning, &schedule::AdvanceWarning::cancelChosen, arming,
                     &schedule::Arming::cancel);
    // The services outlive the window and its handlers.
    services.power.setFailureReport(
        [powerFailureNotice](platform::Power::Code code, const QString &reason) {
            if (powerFailureNotice)
                powerFailureNotice->report(code, reason);
        });
    services.sound.setFailureReport([alarmFailureNotice](const QString &reason) {
        if (alarmFailureNotice)
            alarmFailureNotice->report(reason);
    });
    // After a click, a key or the wheel: whatever its handler changed (a ringtone loaded, a box
    // ticked) is seen by the timers at once, not at the next second.
    QObject::connect(&services.applicationEvents, &platform::ApplicationEvents::userInput,
                     &services.heartbeat, &platform::Heartbeat::requestBeat);
    QObject::connect(&services.applicationEvents, &platform::ApplicationEvents::quitRequested,
                     m_lifecycle, &Lifecycle::endAtOnce);
    QObject::connect(&services.termination, &platform::TerminationWatcher::terminationRequested,
                     m_lifecycle, &Lifecycle::endAtOnce);
}

void Program::endApplicationWithWindow(QCoreApplication &application) {
    // The program ends when the main window is destroyed, and only then.
    QObject::connect(m_window, &QObject::destroyed, &application,
                     [] { QCoreApplication::exit(0); });
}

Program::~Program() {
    delete m_window.data();
}

ui::MainWindow *Program::window() const {
    return m_window;
}

void Program::start() {
    m_window->show();
    m_lifecycle->created();
}

} // namespace app
