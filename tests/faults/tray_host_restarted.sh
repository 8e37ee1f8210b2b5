#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The tray host dies and a new one starts while the program runs, its window hidden in the tray and
# a shutdown armed: the icon docks in the new host, a left click on it brings the window back, the
# clock ticks on and the armed shutdown still reaches (the mock) logind.
source "$(dirname "$0")/lib.sh"
e2e_require_environment

# Whatever happens below, a tray host runs again afterwards for the tests that follow.
restore_trayer() {
    [[ -n $(e2e_search --onlyvisible --class trayer) ]] ||
        bash "$FAULTS_REPO/scripts/testenv" restart-trayer >/dev/null
}
faults_at_exit restore_trayer

# shellcheck disable=SC2119 # no prefix command
faults_start_program
e2e_wait_until 10 e2e_tray_icon_docked || e2e_fail "the tray icon did not dock"
faults_logind_mark
faults_arm_in 12

hidden() { e2e_main_window_hidden; }
e2e_click_window 351 10 # "_"
e2e_wait_until 5 hidden || e2e_fail "\"_\" did not hide the window to the tray"

bash "$FAULTS_REPO/scripts/testenv" restart-trayer >/dev/null || e2e_fail "no new tray host"
e2e_wait_until 10 e2e_tray_icon_docked || e2e_fail "the icon did not dock in the new tray host"
e2e_click_tray_icon 1
e2e_main_window_stays_shown 1 ||
    e2e_fail "a left click on the new icon did not restore the window for good"
faults_clock_ticks after-restart || e2e_fail "the clock stopped"

e2e_wait_until 20 faults_logind_called 'PowerOff True' ||
    e2e_fail "the armed shutdown did not reach logind after the tray host came back"
faults_still_armed

kill -TERM "$E2E_PID"
e2e_wait_exit 5 || e2e_fail "the program did not end on SIGTERM"
[[ $E2E_STATUS == 0 ]] || e2e_fail "exit status $E2E_STATUS"
echo "PASS: the icon docked in the restarted tray host, the window came back, the shutdown fired"
