#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A session bus that stalls at the start keeps neither the window nor the power actions from the
# user. One row per way of stalling, each through a socket of the test's own in front of the test
# environment's session bus (stalled_bus.py):
#   silent    it takes the connection and answers nothing
#   no-hello  it answers the authentication, never the Hello
#   no-calls  it answers the Hello, never a call
# Each time the window is mapped within a few seconds, the clock ticks, 休眠 reaches logind on the
# system bus, and SIGTERM ends the program at once. Then a bus that is only slow (it answers after
# 4 s): the window comes before it answers, and the tray icon and the notifications once it has.
source "$(dirname "$0")/lib.sh"
e2e_require_environment
log=${DODUVAR_TEST_NOTIFY_LOG:?the test environment names no mock notification server}
real_bus=$DBUS_SESSION_BUS_ADDRESS
stalled_socket=$E2E_ARTIFACTS/stalled-bus

# Starts the program on a session bus that stalls as MODE says; sets PROXY.
start_on_stalled_bus() { # MODE
    rm -f "$stalled_socket"
    /usr/bin/python3 "$FAULTS_REPO/tests/faults/stalled_bus.py" "$1" "$stalled_socket" \
        "$real_bus" &
    PROXY=$!
    faults_at_exit faults_stop "$PROXY"
    e2e_wait_until 5 test -S "$stalled_socket" || e2e_fail "the stalled bus did not come up ($1)"
    STARTED=$EPOCHREALTIME
    e2e_start_program env DBUS_SESSION_BUS_ADDRESS="unix:path=$stalled_socket"
    trap _faults_exit EXIT
    e2e_wait_until 5 e2e_has_main_window || e2e_fail "$1: the window was not mapped within 5 s"
    MAPPED_AFTER=$(awk -v start="$STARTED" -v now="$EPOCHREALTIME" \
        'BEGIN { printf "%.1f", now - start }')
}

ends_at_once() { # MODE
    kill -TERM "$E2E_PID"
    e2e_wait_exit 3 || e2e_fail "$1: SIGTERM did not end the program"
    [[ $E2E_STATUS == 0 ]] || e2e_fail "$1: exit status $E2E_STATUS"
    faults_stop "$PROXY"
}

for mode in silent no-hello no-calls; do
    start_on_stalled_bus "$mode"
    faults_clock_ticks "$mode" || e2e_fail "$mode: the clock does not tick"
    faults_logind_mark
    e2e_click_window 370 196 # 休眠
    e2e_wait_until 10 faults_logind_called 'Suspend True' ||
        e2e_fail "$mode: 休眠 did not reach logind"
    ends_at_once "$mode"
    echo "$mode: the window was mapped after ${MAPPED_AFTER} s"
    LATEST=$(awk -v a="${LATEST:-0}" -v b="$MAPPED_AFTER" 'BEGIN { print (b > a ? b : a) }')
done

# Slow: answers after 4 s.
start_on_stalled_bus slow:4
awk -v start="$STARTED" -v now="$EPOCHREALTIME" 'BEGIN { exit !(now - start < 4) }' ||
    e2e_fail "slow: the window came only after the bus answered (${MAPPED_AFTER} s)"
e2e_wait_until 15 e2e_tray_icon_docked || e2e_fail "slow: no tray icon once the bus answered"
notify_mark=$(stat -c %s "$log")
warned() { tail -c +$((notify_mark + 1)) "$log" | grep -q ' Notify .*即将关机'; }
faults_arm_in 40
e2e_wait_until 10 warned || e2e_fail "slow: no advance warning once the bus answered"
faults_click_start_cancel
faults_answer_box '提示：' # Yes, cancel it
faults_answer_box '提示：' # it is cancelled
ends_at_once slow
echo "PASS: a stalled session bus: the window within ${LATEST} s, the clock and logind without" \
    "it; a slow one: the window after ${MAPPED_AFTER} s, the tray icon and notifications once it answered"
