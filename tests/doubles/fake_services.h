// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "call_log.h"
#include "fake_clock.h"
#include "fake_tray.h"
#include "manual_heartbeat.h"
#include "platform/qt/application_events.h"
#include "platform/services.h"
#include "platform/termination.h"
#include "recording_look.h"
#include "recording_notifications.h"
#include "recording_power.h"
#include "recording_sound.h"
#include "scripted_dialogs.h"

#include <QCoreApplication>

// Every service as a test double; declare it before the program that uses it.
struct FakeServices {
    CallLog log;
    FakeClock clock;
    ScriptedDialogs dialogs{log};
    FakeTray tray{log};
    RecordingLook look{log};
    ManualHeartbeat heartbeat;
    RecordingPower power;
    RecordingSound sound;
    RecordingNotifications notifications;
    // The real watcher of the application's events, whatever the application's class.
    platform::ApplicationEvents applicationEvents{*QCoreApplication::instance()};
    platform::TerminationWatcher termination;

    platform::Services services() {
        return {clock,         dialogs,           tray,       look, heartbeat, power, sound,
                notifications, applicationEvents, termination};
    }
};
