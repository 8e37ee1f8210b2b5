#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# A shutdown armed for 22:30:00 fires in that second; the clock is then stepped back a few seconds
# before it, and when the set second comes round again the shutdown fires again.
#
# The trigger asks on every tick of the set second, and the power back-end makes one call of them
# by letting one request through in each second of real (monotonic) time. The wall clock here is
# the one the program really reads (libfaketime, see faults_shifted_clock), and the step moves only
# it: collapsing keyed on the wall clock would hold the second shutdown back, since by the wall
# clock the first was less than a second ago.
source "$(dirname "$0")/lib.sh"
e2e_require_environment
[[ -r $FAULTS_LIBFAKETIME ]] || e2e_fail "no libfaketimeMT.so.1 (Debian package libfaketime)"

faults_set_program_clock '2026-12-20 22:00:00'
# shellcheck disable=SC2046 # one word a variable
faults_start_program env $(faults_shifted_clock)
e2e_wait_until 10 e2e_tray_icon_docked || e2e_fail "the tray icon did not dock"
faults_logind_mark
faults_arm_at "$(date -d '2026-12-20 22:30:00' +%s)" "$FAULTS_OFFSET"

faults_set_program_clock '2026-12-20 22:29:58'
e2e_wait_until 20 faults_logind_called 'PowerOff True' ||
    e2e_fail "the shutdown armed for 22:30:00 did not fire"
e2e_wait_until 10 faults_program_clock_past '2026-12-20 22:30:02' ||
    e2e_fail "the set second never passed"
(($(faults_logind_count 'PowerOff True') == 1)) ||
    e2e_fail "$(faults_logind_count 'PowerOff True') shutdowns in the one set second"

# Stepped back: the set second comes again some 3 s of real time after the first shutdown, while
# by the wall clock that one was less than a second ago.
faults_set_program_clock '2026-12-20 22:29:59'
e2e_wait_until 10 faults_logind_called 'PowerOff True' 2 ||
    e2e_fail "the clock stepped back into the set second did not fire again"
e2e_wait_until 10 faults_program_clock_past '2026-12-20 22:30:02' ||
    e2e_fail "the set second never passed the second time"
(($(faults_logind_count 'PowerOff True') == 2)) ||
    e2e_fail "$(faults_logind_count 'PowerOff True') shutdowns for the set second come twice"
faults_clock_ticks stepped-back || e2e_fail "the clock stopped after the step back"
faults_still_armed

kill -TERM "$E2E_PID"
e2e_wait_exit 5 || e2e_fail "the program did not end on SIGTERM"
[[ $E2E_STATUS == 0 ]] || e2e_fail "exit status $E2E_STATUS"
echo "PASS: the shutdown fired once in its second, and again when the clock was stepped back into it"
