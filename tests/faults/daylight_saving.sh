#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Summer time begins while a shutdown is armed, in a zone with daylight saving (Europe/Berlin: on
# 2027-03-28 the clock goes from 01:59:59 CET straight to 03:00:00 CEST). The shutdown armed for
# 03:00:01 fires two seconds after 01:59:59, not an hour later: the clock text reads the local
# time of day as it is after the change, at once. The program's wall clock is moved by libfaketime
# (faults_set_program_clock).
source "$(dirname "$0")/lib.sh"
e2e_require_environment
[[ -r $FAULTS_LIBFAKETIME ]] || e2e_fail "no libfaketimeMT.so.1 (Debian package libfaketime)"
[[ -f /usr/share/zoneinfo/Europe/Berlin ]] || e2e_fail "no time zone Europe/Berlin (tzdata)"
export TZ=Europe/Berlin
[[ $(date -d '2027-03-28 01:59:59' +%s) == $(($(date -d '2027-03-28 03:00:00' +%s) - 1)) ]] ||
    e2e_fail "the zone data has no summer time on 2027-03-28"

faults_set_program_clock '2027-03-28 01:30:00'
# shellcheck disable=SC2046 # one word a variable
faults_start_program env $(faults_shifted_clock)
faults_logind_mark
faults_arm_at "$(date -d '2027-03-28 03:00:01' +%s)" "$FAULTS_OFFSET"

faults_set_program_clock '2027-03-28 01:59:58'
changed_at=$SECONDS
e2e_wait_until 15 faults_logind_called 'PowerOff True' ||
    e2e_fail "the shutdown armed for 03:00:01 did not fire when summer time began"
printf '    PowerOff %d s after the clock was put at 01:59:58 CET\n' $((SECONDS - changed_at))
e2e_wait_until 10 faults_program_clock_past '2027-03-28 03:00:03' ||
    e2e_fail "the set second never passed"
(($(faults_logind_count 'PowerOff True') == 1)) ||
    e2e_fail "$(faults_logind_count 'PowerOff True') shutdowns in the one set second"
faults_clock_ticks summer-time || e2e_fail "the clock stopped after the shutdown fired"
e2e_screenshot "$(e2e_main_window)" summer-time
faults_still_armed

kill -TERM "$E2E_PID"
e2e_wait_exit 5 || e2e_fail "the program did not end on SIGTERM"
[[ $E2E_STATUS == 0 ]] || e2e_fail "exit status $E2E_STATUS"
echo "PASS: the shutdown armed for 03:00:01 fired as summer time began"
