#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# No tray host when the program starts. It runs on a display of this test's own, so the shared
# tray host is left alone. Meanwhile "_" must not strand the window: with no tray to come back from
# it stays minimised on the taskbar, which on a display without a window manager means mapped; the
# clock ticks on and an armed shutdown fires. Then a tray host appears: the icon docks, and "_" and
# a left click on the icon hide and restore the window.
source "$(dirname "$0")/lib.sh"
e2e_require_environment

own_display=$(mktemp -d "${TMPDIR:-/tmp}/doduvar-fault-display.XXXXXX")
faults_at_exit rm -rf -- "$own_display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$own_display/number" \
    </dev/null >"$own_display/xvfb.log" 2>&1 &
faults_at_exit faults_stop $!
display_up() { [[ -s $own_display/number ]] && xdpyinfo -display ":$(cat "$own_display/number")"; }
e2e_wait_until 20 display_up >/dev/null || e2e_fail "Xvfb of the test's own did not come up"
DISPLAY=:$(cat "$own_display/number")
export DISPLAY

# shellcheck disable=SC2119 # no prefix command
faults_start_program
e2e_tray_icon_docked && e2e_fail "an icon docked with no tray host"
faults_clock_ticks no-tray || e2e_fail "the clock does not tick without a tray host"
faults_logind_mark
faults_arm_in 10

e2e_click_window 351 10 # "_"
# The window must stay mapped: watched for a second, and then it still shows the clock ticking.
for _ in 1 2 3 4 5 6 7 8 9 10; do
    e2e_has_main_window || e2e_fail "\"_\" without a tray host stranded the window"
    sleep 0.1
done
faults_clock_ticks after-minimise || e2e_fail "after \"_\" the window or its clock is gone"
e2e_wait_until 20 faults_logind_called 'PowerOff True' ||
    e2e_fail "the armed shutdown did not reach logind"

# A tray host appears.
trayer --edge bottom --align right --widthtype request --height 24 --SetDockType false \
    --SetPartialStrut false --transparent false </dev/null >"$own_display/trayer.log" 2>&1 &
tray_host=$!
faults_at_exit faults_stop $tray_host
e2e_wait_until 15 e2e_tray_icon_docked || e2e_fail "the icon did not dock in the tray host that appeared"
faults_still_armed
hidden() { e2e_main_window_hidden; }
e2e_click_window 351 10 # "_"
e2e_wait_until 5 hidden || e2e_fail "with a tray host now, \"_\" did not hide the window to it"
e2e_click_tray_icon 1
e2e_main_window_stays_shown 1 || e2e_fail "a left click on the icon did not restore the window for good"
faults_clock_ticks restored || e2e_fail "the clock stopped"

# The tray host goes away while the window is in the tray: the window comes back.
e2e_click_window 351 10 # "_"
e2e_wait_until 5 hidden || e2e_fail "\"_\" did not hide the window to the tray again"
faults_stop "$tray_host"
e2e_wait_until 10 e2e_has_main_window || e2e_fail "the tray host went away and stranded the window"
faults_still_armed

kill -TERM "$E2E_PID"
e2e_wait_exit 5 || e2e_fail "the program did not end on SIGTERM"
[[ $E2E_STATUS == 0 ]] || e2e_fail "exit status $E2E_STATUS"
echo "PASS: no tray host: the window stayed up and the shutdown fired; the late tray host took the icon; its loss brought the window back"
