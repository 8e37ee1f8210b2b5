#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The notifications that tell what could not happen, at the test environment's mock notification
# server: a set second that the clock was set past (twice, as a resume from sleep looks to the
# program: a clock set, to which the heartbeat wakes at once), a shutdown that logind refuses, and
# an alarm without a sound server. Nothing fires late, and the window stays as it is.
source "$(dirname "$0")/lib.sh"
e2e_require_environment
[[ -r $FAULTS_LIBFAKETIME ]] || e2e_fail "no libfaketimeMT.so.1 (Debian package libfaketime)"
log=${DODUVAR_TEST_NOTIFY_LOG:?the test environment names no mock notification server}

notify_mark=$(stat -c %s "$log")
notifies() { tail -c +$((notify_mark + 1)) "$log" | grep ' Notify ' | cut -d ' ' -f 2- || true; }
notify_count() { notifies | grep -c . || true; }
notified() { (($(notify_count) >= $1)); }
closes() { tail -c +$((notify_mark + 1)) "$log" | awk '$2 == "CloseNotification" { print $3 }'; }
closed() { closes | grep -qx "$1"; }
last_id() { grep -c ' Notify "[^"]*" 0 ' "$log"; }
# The Nth notification since the mark: its summary and body.
told() { notifies | sed -n "$1p" | cut -d '"' -f 6,8 --output-delimiter=' / '; }
# The seconds left that the Nth notification gives.
left_in() { notifies | sed -n "$1p" | grep -o '还剩 [0-9]*' | grep -o '[0-9]*$'; }
expect_told() { # N SUMMARY BODY
    e2e_wait_until 10 notified "$1" || e2e_fail "nothing told: no notification $1 (so far: $(notifies))"
    [[ $(told "$1") == "$2 / $3" ]] || e2e_fail "notification $1 is: $(told "$1"), not: $2 / $3"
}
# Sets a method of the shared mock logind; put back at exit.
logind_method() { # NAME BODY
    /usr/bin/python3 -c '
import dbus, sys
logind = dbus.SystemBus().get_object("org.freedesktop.login1", "/org/freedesktop/login1")
logind.AddMethod("org.freedesktop.login1.Manager", sys.argv[1], "b", "", sys.argv[2],
                 dbus_interface="org.freedesktop.DBus.Mock")
' "$1" "$2"
}
cancel_schedule() {
    faults_click_start_cancel
    faults_answer_box '提示：'
    faults_answer_box '提示：'
}

day=$(date +%F)
faults_set_program_clock "$day 12:00:00"
ringtone=$E2E_ARTIFACTS/ringtone.mp3
faults_make_ringtone "$ringtone" 1
# No sound server: a socket that is not there.
# shellcheck disable=SC2046 # one word a variable
faults_start_program env $(faults_shifted_clock) PULSE_SERVER="unix:$E2E_ARTIFACTS/no-server"
faults_logind_mark

# --- The clock set past the set second: told, and not performed late.
faults_arm_at "$(date -d "$day 12:00:30" +%s)" "$FAULTS_OFFSET"
e2e_wait_until 10 notified 1 || e2e_fail "no warning"
expect_told 1 即将关机 "将在 12时00分30秒 关机（还剩 $(left_in 1) 秒）。"
warning=$(last_id)
faults_set_program_clock "$day 12:05:00"
expect_told 2 定时关机没有执行 "设定的时刻 12时00分30秒 在电脑的时钟被调快时跳过了。"
e2e_wait_until 3 closed "$warning" || e2e_fail "the warning stays after its second went by"
missed=$(last_id)
# Once more, as after a resume: the clock back before the set second, then past it again.
faults_set_program_clock "$day 12:00:20"
e2e_wait_until 10 notified 3 || e2e_fail "no warning after the clock was set back"
expect_told 3 即将关机 "将在 12时00分30秒 关机（还剩 $(left_in 3) 秒）。"
faults_set_program_clock "$day 13:00:00"
expect_told 4 定时关机没有执行 "设定的时刻 12时00分30秒 在电脑的时钟被调快时跳过了。"
# In place of the earlier one.
[[ $(notifies | sed -n 4p) == "Notify \"Doduvar\" $missed "* ]] ||
    e2e_fail "the second notice does not replace the first: $(notifies | sed -n 4p)"
sleep 1.5
(($(notify_count) == 4)) || e2e_fail "more notifications: $(notifies)"
(($(faults_logind_count 'PowerOff True') == 0)) || e2e_fail "the shutdown was performed late"
faults_still_armed
cancel_schedule

# --- Refused by logind (polkit says no): told why; the window as it was.
faults_at_exit logind_method PowerOff ''
logind_method PowerOff "raise dbus.exceptions.DBusException('not allowed', name='org.freedesktop.DBus.Error.AccessDenied')"
e2e_click_window 304 171 # "关机" of "操作："
expect_told 5 关机没有执行 "系统拒绝了这个操作（没有权限）。"
e2e_box_gone '提示：' || e2e_fail "a box opened for the refusal"

# --- No sound server: the alarm tells why it cannot sound.
faults_load_ringtone "$ringtone"
faults_choose_alarm_mode
faults_set_program_clock "$day 14:00:00"
faults_arm_at "$(date -d "$day 14:00:04" +%s)" "$FAULTS_OFFSET"
e2e_wait_until 20 notified 6 || e2e_fail "the alarm without a sound server was not told"
[[ $(told 6) == "闹钟无法播放 / "?* ]] || e2e_fail "the alarm's notice is: $(told 6)"
echo "    $(told 6)"


kill -TERM "$E2E_PID"
e2e_wait_exit 5 || e2e_fail "the program did not end on SIGTERM"
[[ $E2E_STATUS == 0 ]] || e2e_fail "exit status $E2E_STATUS"
echo "PASS: a set second passed over, a refused shutdown and an alarm without sound are told"
