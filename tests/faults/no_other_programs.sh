#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The program starts no other program, whatever it does: run under strace -f, watching execve,
# through every action (the four immediate buttons, an armed shutdown firing at the mock logind,
# a ringtone loaded through the file dialog, an alarm firing with sound and stopped, the tray menu,
# the instructions window, and the exit), the trace holds exactly one execve: its own.
source "$(dirname "$0")/lib.sh"
e2e_require_environment

trace=$E2E_ARTIFACTS/execve.trace
ringtone=$E2E_ARTIFACTS/ringtone.mp3
faults_make_ringtone "$ringtone" 3

# --seccomp-bpf: only execve stops the program, so the trace slows nothing else.
faults_start_program strace -f --seccomp-bpf -qq -e trace=execve -e signal=none -o "$trace"
program=$(faults_program_pid "$E2E_PID")
# Should the trace end first, the program must not outlive the test.
faults_at_exit kill -KILL "$program"
e2e_wait_until 10 e2e_tray_icon_docked || e2e_fail "the tray icon did not dock"

# The four immediate buttons: 关机, 重启, 注销, 休眠.
faults_logind_mark
e2e_click_window 304 171
e2e_click_window 370 171
e2e_click_window 304 196
e2e_click_window 370 196
e2e_wait_until 10 faults_logind_called 'PowerOff True' || e2e_fail "关机 did not reach logind"
e2e_wait_until 10 faults_logind_called 'Reboot True' || e2e_fail "重启 did not reach logind"
e2e_wait_until 10 faults_logind_called 'Suspend True' || e2e_fail "休眠 did not reach logind"

# An armed shutdown fires, and is cancelled.
faults_logind_mark
faults_arm_in 8
e2e_wait_until 20 faults_logind_called 'PowerOff True' || e2e_fail "the armed shutdown did not fire"
faults_click_start_cancel
faults_answer_box '提示：' # Yes, cancel it
faults_answer_box '提示：' # it is cancelled

# A ringtone through the file dialog; an alarm fires with sound; "关闭" silences it.
faults_load_ringtone "$ringtone"
faults_alarm_sounds_and_stops "$program" 8

# The tray menu: 隐藏, then a left click on the icon.
hidden() { e2e_main_window_hidden; }
e2e_click_tray_icon 3
e2e_wait_until 5 e2e_menu_open || e2e_fail "a right click did not open the tray menu"
e2e_choose_menu_item 1 # 隐藏
e2e_wait_until 5 hidden || e2e_fail "\"隐藏\" did not hide the window"
e2e_click_tray_icon 1
e2e_wait_until 5 e2e_has_main_window || e2e_fail "a left click did not restore the window"

# The instructions window, opened and closed.
instructions_open() {
    local id
    for id in $(e2e_search --onlyvisible --class doduvar); do
        xwininfo -id "$id" | grep -q 'Width: 376' && return 0
    done
    return 1
}
instructions_closed() { ! instructions_open; }
e2e_click_window 359 53 # 说明
e2e_wait_until 5 instructions_open || e2e_fail "\"说明\" did not open the instructions window"
sleep 0.3
e2e_click_screen 346 246 # 确  定
e2e_wait_until 5 instructions_closed || e2e_fail "the instructions window did not close"

# The exit, from the tray menu.
e2e_click_tray_icon 3
e2e_wait_until 5 e2e_menu_open || e2e_fail "the tray menu did not open again"
e2e_choose_menu_item 2 # 退出
faults_answer_box '提示：'
faults_answer_box '感谢：'
e2e_wait_exit 10 || e2e_fail "the program did not end"
[[ $E2E_STATUS == 0 ]] || e2e_fail "exit status $E2E_STATUS"

execs=$(grep -c 'execve(' "$trace" || true)
((execs == 1)) || e2e_fail "$execs execve calls, not just its own: $(grep 'execve(' "$trace")"
grep -qF "execve(\"$E2E_PROGRAM\"" "$trace" || e2e_fail "the one execve is not the program's: $(cat "$trace")"
echo "PASS: through every action the program started no other program"
