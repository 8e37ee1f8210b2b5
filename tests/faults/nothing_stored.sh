#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The program stores nothing: run with HOME and XDG_CONFIG_HOME in an empty folder (and the other
# XDG folders left to their defaults inside it) through a ringtone loaded with the file dialog, an
# alarm that sounds and is stopped, and the exit, the folder holds nothing of the program's
# afterwards. The sound server's client library may keep its shared cookie under .config/pulse/.
source "$(dirname "$0")/lib.sh"
e2e_require_environment

home=$(mktemp -d)
faults_at_exit rm -rf "$home"
ringtone=$E2E_ARTIFACTS/ringtone.mp3
faults_make_ringtone "$ringtone" 3

faults_start_program env -u XDG_CACHE_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME \
    HOME="$home" XDG_CONFIG_HOME="$home/.config"
program=$E2E_PID
e2e_wait_until 10 e2e_tray_icon_docked || e2e_fail "the tray icon did not dock"

e2e_load_ringtone "$ringtone"
faults_alarm_sounds_and_stops "$program" 6

e2e_click_tray_icon 3
e2e_wait_until 5 e2e_menu_open || e2e_fail "the tray menu did not open"
e2e_choose_menu_item 2 # 退出
faults_answer_box '提示：'
faults_answer_box '感谢：'
e2e_wait_exit 10 || e2e_fail "the program did not end"
[[ $E2E_STATUS == 0 ]] || e2e_fail "exit status $E2E_STATUS"

left=$(cd "$home" && find . -mindepth 1 ! -path ./.config ! -path ./.config/pulse \
    ! -path './.config/pulse/*' | sort)
[[ -z $left ]] || e2e_fail "the program left behind in its home folder: $left"
echo "PASS: nothing stored in the home folder"
