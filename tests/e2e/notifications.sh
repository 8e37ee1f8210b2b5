#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The desktop notifications around a scheduled shutdown, at the test environment's mock
# notification server (python3-dbusmock, offering actions):
#   - armed early: one "即将关机" 60 s before the set second, not before; critical, no expiry, the
#     action 取消定时; chosen with the window in the tray, it brings the window back and asks the
#     cancel question; cancelled, the notification is withdrawn;
#   - armed late: at once, with the time left; withdrawn at the set second, when PowerOff goes to
#     the mock logind; no second one;
#   - at exit (a termination signal), withdrawn.
# The program's wall clock is shifted by whole seconds (libfaketime) to 00:00:00 at the start.
source "$(dirname "$0")/lib.sh"
e2e_require_environment
case $E2E_VARIANT in x11 | wayland) ;; *)
    echo "SKIP: the $E2E_VARIANT desktop has a notification server of its own, not the mock"
    exit 77
    ;;
esac
log=${DODUVAR_TEST_NOTIFY_LOG:?the test environment names no mock notification server}
logind=${DODUVAR_TEST_LOGIND_LOG:?the test environment names no mock logind}

notify_mark=$(stat -c %s "$log")
logind_mark=$(stat -c %s "$logind")
# The calls since the mark: "TIME METHOD ARGUMENTS".
calls() { tail -c +$((notify_mark + 1)) "$log"; }
notifies() { calls | grep ' Notify ' || true; }
notify_count() { notifies | grep -c . || true; }
closes() { calls | awk '$2 == "CloseNotification" { print $3 }'; }
closed() { closes | grep -qx "$1"; }
notified() { (($(notify_count) >= $1)); }
power_offs() { tail -c +$((logind_mark + 1)) "$logind" | awk '$2 == "PowerOff"' | grep -c . || true; }
powered_off() { (($(power_offs) > 0)); }
# The mock numbers the notifications it is given from 1 on, one for every Notify that replaces
# none, over the whole run of the environment: the id of the last one.
last_id() { grep -c ' Notify "[^"]*" 0 ' "$log"; }
# The server says that the user chose ACTION of notification ID.
choose_action() { # ID ACTION
    /usr/bin/python3 -c '
import dbus, sys
server = dbus.SessionBus().get_object("org.freedesktop.Notifications", "/org/freedesktop/Notifications")
server.EmitSignal("org.freedesktop.Notifications", "ActionInvoked", "us",
                  [dbus.UInt32(int(sys.argv[1])), sys.argv[2]], dbus_interface="org.freedesktop.DBus.Mock")
' "$1" "$2"
}
faked_before() { awk -v now="$(e2e_faked_seconds)" -v t="$1" 'BEGIN { exit !(now < t) }'; }
no_box() { e2e_box_gone '提示：'; }

e2e_shift_to_midnight
e2e_start_shifted_program
e2e_wait_until 10 e2e_has_main_window || e2e_fail "the main window was not mapped"
e2e_wait_until 10 e2e_tray_icon_docked || e2e_fail "the tray icon did not dock"

# --- Armed early: the warning comes at 00:01:S - 60 s, i.e. at 00:00:S.
S=$(awk -v c="$E2E_CLICK_SECONDS" 'BEGIN { s = int(c * 20) + 4; print s }')
e2e_click_spin 5 up 1
e2e_click_spin 6 up "$S"
e2e_click_window 305 53 # "启动"
e2e_answer_box '提示：'
e2e_wait_until 10 no_box || e2e_fail "the confirmation stays"
faked_before "$((S - 1))" || e2e_fail "arming took until 00:00:$(e2e_faked_seconds): too slow to be early"
sleep 0.5
(($(notify_count) == 0)) || e2e_fail "a notification more than 60 s before: $(notifies)"
e2e_wait_until 10 notified 1 || e2e_fail "no notification 60 s before the set second"
warning=$(notifies | head -n 1)
at=$(awk '{ print $1 }' <<<"$warning")
awk -v at="$at" -v from="$((E2E_MIDNIGHT + S))" 'BEGIN { exit !(at >= from && at < from + 1) }' ||
    e2e_fail "the warning came at $(awk -v at="$at" -v m="$E2E_MIDNIGHT" 'BEGIN { print at - m }') s, not in 00:00:$S"
expected=$(printf 'Notify "Doduvar" 0 "org.doduvar.Doduvar" "即将关机" "将在 00时01分%02d秒 关机。" ["doduvar-action", "取消定时"]' "$S")
[[ ${warning#* } == "$expected"* ]] || e2e_fail "the warning is $warning"
# Run from the build tree, where no desktop entry is found: the program announces its name.
for part in '"urgency": 2' '"desktop-entry": "Doduvar"' '"resident": True'; do
    [[ $warning == *"$part"* ]] || e2e_fail "the warning lacks $part: $warning"
done
[[ $warning == *' 0' ]] || e2e_fail "the warning expires: $warning"
first=$(last_id)

# 取消定时 with the window in the tray: the window comes back with the cancel question.
e2e_click_window 351 10 # "_"
e2e_wait_until 10 e2e_main_window_hidden || e2e_fail "\"_\" did not hide the window"
choose_action "$first" doduvar-action
e2e_wait_until 10 e2e_has_main_window || e2e_fail "取消定时 did not bring the window back"
e2e_wait_until 10 e2e_box_up '提示：' || e2e_fail "取消定时 asked nothing"
e2e_screenshot "$(e2e_main_window)" cancel_question_from_the_notification
e2e_answer_box '提示：' # the question, Yes
e2e_wait_until 10 e2e_box_up '提示：' || e2e_fail "no message that the shutdown was cancelled"
sleep 0.3
e2e_answer_box '提示：' # the message
e2e_wait_until 10 no_box || e2e_fail "the message stays"
e2e_wait_until 5 closed "$first" || e2e_fail "the warning was not withdrawn on cancel: $(closes)"

# --- Armed late: at once, with the time left; withdrawn when the action is performed.
e2e_click_spin 5 down 1
T=$(awk -v now="$(e2e_faked_seconds)" -v s="$S" -v c="$E2E_CLICK_SECONDS" \
    'BEGIN { t = s; while (t < now + (t - s) * c + 4) t++; print t }')
((T <= 59)) || e2e_fail "the faked clock ran too far"
e2e_click_spin 6 up $((T - S))
e2e_click_window 305 53
e2e_answer_box '提示：'
e2e_wait_until 10 no_box || e2e_fail "the confirmation stays"
faked_before "$T" || e2e_fail "arming took past 00:00:$T"
e2e_wait_until 5 notified 2 || e2e_fail "no notification at once when armed late"
late=$(notifies | sed -n 2p)
[[ $late =~ \"将在\ 00时00分$(printf %02d "$T")秒\ 关机（还剩\ ([0-9]+)\ 秒）。\" ]] ||
    e2e_fail "the late warning is $late"
left=${BASH_REMATCH[1]}
((left >= 1 && left < 60)) || e2e_fail "the late warning gives $left s left"
second=$(last_id)
e2e_wait_until 15 powered_off || e2e_fail "no PowerOff at the set second"
e2e_wait_until 3 closed "$second" || e2e_fail "the warning was not withdrawn when the action came"
sleep 2
(($(notify_count) == 2)) || e2e_fail "more notifications: $(notifies)"

# --- At exit: cancelled, armed late once more, then a termination signal.
e2e_click_window 305 53 # "取消"
e2e_answer_box '提示：'
e2e_wait_until 10 e2e_box_up '提示：' || e2e_fail "no message that the shutdown was cancelled"
sleep 0.3
e2e_answer_box '提示：'
e2e_wait_until 10 no_box || e2e_fail "the message stays"
U=$(awk -v now="$(e2e_faked_seconds)" -v t="$T" -v c="$E2E_CLICK_SECONDS" \
    'BEGIN { u = t + 1; while (u < now + (u - t) * c + 4) u++; print u }')
((U <= 59)) || e2e_fail "the faked clock ran too far"
e2e_click_spin 6 up $((U - T))
e2e_click_window 305 53
e2e_answer_box '提示：'
e2e_wait_until 10 no_box || e2e_fail "the confirmation stays"
e2e_wait_until 5 notified 3 || e2e_fail "no notification when armed again"
third=$(last_id)
kill -TERM "$E2E_PID"
e2e_wait_exit 5 || e2e_fail "the program did not end on SIGTERM"
[[ $E2E_STATUS == 0 ]] || e2e_fail "exit status $E2E_STATUS"
e2e_wait_until 3 closed "$third" || e2e_fail "the warning was not withdrawn at exit: $(closes)"
(($(notify_count) == 3)) || e2e_fail "more notifications: $(notifies)"
echo "PASS: the warning 60 s ahead and at once when late, 取消定时 to the cancel question, withdrawn on cancel, at the action and at exit"
