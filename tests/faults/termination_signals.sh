#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A termination signal ends the program at once whatever it is doing: no box waits for a click,
# the exit status is 0, the tray icon and the window are gone, and so is any sound stream. One row
# per signal, each caught in another state:
#   TERM  a shutdown armed, the window hidden in the tray
#   INT   a message box up (the confirmation of arming)
#   HUP   an alarm sounding
source "$(dirname "$0")/lib.sh"
e2e_require_environment

ringtone=$E2E_ARTIFACTS/ringtone.mp3
faults_make_ringtone "$ringtone" 3

# Within 1 s is the aim; the margin only tells "at once" from "waits for something".
ends_at_once() { # SIGNAL
    local pid=$E2E_PID
    kill -"$1" "$pid"
    e2e_wait_exit 3 || e2e_fail "SIG$1 did not end the program"
    [[ $E2E_STATUS == 0 ]] || e2e_fail "exit status $E2E_STATUS after SIG$1"
    e2e_wait_until 3 e2e_tray_icon_gone || e2e_fail "the tray icon outlived the program (SIG$1)"
    ! e2e_has_main_window || e2e_fail "the window outlived the program (SIG$1)"
    faults_silent "$pid" || e2e_fail "a sound stream outlived the program (SIG$1)"
}

start() {
    FAULTS_FIELD=([hour]=0 [minute]=0 [second]=0)
    # shellcheck disable=SC2119 # no prefix command
    faults_start_program
    e2e_wait_until 10 e2e_tray_icon_docked || e2e_fail "the tray icon did not dock"
}

# TERM: armed and hidden in the tray.
start
faults_arm_in 60
e2e_click_window 351 10 # "_"
hidden() { e2e_main_window_hidden; }
e2e_wait_until 5 hidden || e2e_fail "\"_\" did not hide the window"
ends_at_once TERM

# INT: while the confirmation of arming waits for its OK.
start
faults_click_start_cancel
e2e_wait_until 10 e2e_box_up '提示：' || e2e_fail "no confirmation box"
ends_at_once INT
faults_no_box '提示：' || e2e_fail "the box outlived the program"

# HUP: while the alarm sounds.
start
faults_load_ringtone "$ringtone"
faults_choose_alarm_mode
faults_arm_in 8
program=$(faults_program_pid "$E2E_PID")
e2e_wait_until 20 faults_sounding "$program" || e2e_fail "the alarm did not sound"
ends_at_once HUP
echo "PASS: TERM, INT and HUP each ended the program at once with status 0 and nothing left"
