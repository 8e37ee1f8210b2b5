#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The tray icon: a left click (on StatusNotifierItem the host's Activate) restores the hidden
# window; the menu's "显示", "隐藏" and "退出" work (on X11 chosen in the menu that a right click
# opens, on StatusNotifierItem clicked through the exported menu, as the host does). On
# StatusNotifierItem the host's ContextMenu call opens no window of the program's own.
source "$(dirname "$0")/lib.sh"
e2e_require_environment

e2e_start_program
e2e_wait_until 10 e2e_has_main_window || e2e_fail "the main window was not mapped"
e2e_wait_until 10 e2e_tray_icon_docked || e2e_fail "the tray icon did not dock"
hidden() { e2e_main_window_hidden; }

e2e_click_window 351 10 # "_"
e2e_wait_until 5 hidden || e2e_fail "\"_\" did not hide the window"
e2e_click_tray_icon 1
e2e_main_window_stays_shown 1 || e2e_fail "a left click did not restore the window for good"

e2e_click_window 351 10
e2e_wait_until 5 hidden || e2e_fail "\"_\" did not hide the window again"
e2e_tray_menu_choose 显示 1 # (隐藏 is hidden while the window is in the tray)
e2e_main_window_stays_shown 1 || e2e_fail "\"显示\" did not show the window for good"

e2e_tray_menu_choose 隐藏 1
e2e_wait_until 5 hidden || e2e_fail "\"隐藏\" did not hide the window"

if e2e_wayland; then
    e2e_click_tray_icon 3
    sleep 0.5
    [[ -z $(e2e_views) ]] || e2e_fail "the host's ContextMenu opened a window: $(e2e_views)"
fi

e2e_tray_menu_choose 退出 2 # after 显示 and the separator
e2e_answer_box '提示：'
e2e_answer_box '感谢：'
e2e_wait_exit 10 || e2e_fail "the program did not end"
[[ $E2E_STATUS == 0 ]] || e2e_fail "exit status $E2E_STATUS"
echo "PASS: restore, menu, 显示, 隐藏 and 退出 from the tray"
