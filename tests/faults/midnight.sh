#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The clock crosses midnight with a shutdown armed for 00:00:02, and the same shutdown fires again
# the next day.
#
# How the clock is moved: the program's wall clock runs an offset from the real one that the test
# rewrites (faults_set_program_clock), to put the clock a few seconds before midnight; the clock
# then crosses midnight at its own pace. No speed-up: the heartbeat wakes just after each whole
# second of the faked wall clock, and a sped-up clock would shorten each second to 1 / N of a real
# one, where a busy machine could skip the set second altogether. The day in between is one jump
# of the offset.
source "$(dirname "$0")/lib.sh"
e2e_require_environment
[[ -r $FAULTS_LIBFAKETIME ]] || e2e_fail "no libfaketimeMT.so.1 (Debian package libfaketime)"

faults_set_program_clock '2026-12-31 23:00:00'
# shellcheck disable=SC2046 # one word a variable
faults_start_program env $(faults_shifted_clock)
e2e_wait_until 10 e2e_tray_icon_docked || e2e_fail "the tray icon did not dock"
faults_logind_mark
faults_arm_at "$(date -d '2027-01-01 00:00:02' +%s)" "$FAULTS_OFFSET"

# The last seconds of the year, then the first of the next.
faults_set_program_clock '2026-12-31 23:59:58'
faults_clock_picture before-midnight
e2e_wait_until 20 faults_logind_called 'PowerOff True' ||
    e2e_fail "the shutdown armed for 00:00:02 did not fire after midnight"
e2e_wait_until 10 faults_program_clock_past '2027-01-01 00:00:04' ||
    e2e_fail "the set second never passed"
faults_clock_picture after-midnight
faults_same_picture before-midnight after-midnight && e2e_fail "the clock did not move over midnight"
(($(faults_logind_count 'PowerOff True') == 1)) ||
    e2e_fail "$(faults_logind_count 'PowerOff True') shutdowns in the one set second"
faults_clock_ticks first-day || e2e_fail "the clock stopped after the shutdown fired"
e2e_screenshot "$(e2e_main_window)" first-day

# A day later, the same few seconds before midnight.
faults_set_program_clock '2027-01-01 23:59:58'
e2e_wait_until 20 faults_logind_called 'PowerOff True' 2 ||
    e2e_fail "the shutdown did not fire again the next day"
e2e_wait_until 10 faults_program_clock_past '2027-01-02 00:00:04' ||
    e2e_fail "the set second never passed"
(($(faults_logind_count 'PowerOff True') == 2)) ||
    e2e_fail "$(faults_logind_count 'PowerOff True') shutdowns over two days"
faults_clock_ticks second-day || e2e_fail "the clock stopped on the next day"
e2e_screenshot "$(e2e_main_window)" second-day
faults_still_armed

kill -TERM "$E2E_PID"
e2e_wait_exit 5 || e2e_fail "the program did not end on SIGTERM"
[[ $E2E_STATUS == 0 ]] || e2e_fail "exit status $E2E_STATUS"
echo "PASS: the armed shutdown fired once after midnight, and once again the next day"
