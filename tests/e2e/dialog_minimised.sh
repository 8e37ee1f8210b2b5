#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# A box or the open-file dialog minimised by the window manager (KWin offers the button although
# the box's hints exclude it, and takes the main window along), or the main window minimised
# behind it: the window never goes into the tray behind the open dialog. Both come back to the
# front, and the tray's restore brings them back too.
source "$(dirname "$0")/lib.sh"
e2e_require_environment
if e2e_wayland; then
    echo "SKIP: on Wayland the compositor never tells the program of a minimise"
    exit 77
fi

e2e_start_program
e2e_wait_until 10 e2e_has_main_window || e2e_fail "the main window was not mapped"
e2e_wait_until 10 e2e_tray_icon_docked || e2e_fail "the tray icon did not dock"
main=$(e2e_main_window)

back_in_front() { # TITLE
    e2e_has_main_window && e2e_box_up "$1"
}
minimise_and_expect_back() { # WINDOW TITLE WHAT
    xdotool windowminimize "$1"
    sleep 0.6 # past the minimised-window check
    e2e_wait_until 5 back_in_front "$2" ||
        e2e_fail "$3: the main window or \"$2\" did not come back"
}

e2e_click_window 150 196 # "载入" at 128..172, 185..208
e2e_wait_until 10 e2e_open_dialog_up || e2e_fail "\"载入\" opened no file dialog"
dialog=$(e2e_open_windows | head -n 1)
xdotool windowminimize "$dialog"
sleep 0.6
e2e_click_tray_icon 1
e2e_wait_until 5 e2e_has_main_window || e2e_fail "the tray's restore did not bring the window back"
e2e_wait_until 5 e2e_open_dialog_up || e2e_fail "the tray's restore left the file dialog minimised"
xdotool windowfocus --sync "$dialog" key Escape
e2e_wait_until 5 e2e_open_dialog_gone || e2e_fail "the file dialog did not close"

e2e_click_window 301 53 # "启动" at 279..331, 37..69
e2e_wait_until 5 e2e_box_up 提示： || e2e_fail "\"启动\" showed no confirmation"
minimise_and_expect_back "$(e2e_box 提示：)" 提示： "the box minimised"
minimise_and_expect_back "$main" 提示： "the main window minimised under the box"
e2e_answer_box 提示：
e2e_wait_until 5 e2e_box_gone 提示： || e2e_fail "the confirmation did not close"
e2e_has_main_window || e2e_fail "the main window went with the box"

echo "PASS: no hiding into the tray behind an open dialog; the window comes back with it"
