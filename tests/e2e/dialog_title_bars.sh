#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# GNOME Shell draws no title bar for a Wayland window, so a box and the open-file dialog draw
# their own: a title and a close button, never a minimise or maximise button. Each of them, and
# the instructions window, belongs to the main window and opens above it.
source "$(dirname "$0")/lib.sh"
e2e_require_environment gnome

e2e_start_program
e2e_wait_until 10 e2e_has_main_window || e2e_fail "the main window was not mapped"
main=$(e2e_main_window)

# The shell's id of the shown window titled TITLE, other than the main window.
view_titled() { # TITLE
    e2e_views | awk -v main="$main" -v title="$1" '$1 != main && $8 == title { print $1; exit }'
}

# The window ID is on top of the program's windows and transient for the main window.
expect_above_the_main_window() { # ID WHAT
    local top
    top=$(e2e_drive gnome-stacking | tail -n 1)
    [[ $top == "$1 $main "* ]] ||
        e2e_fail "$2 is not on top, belonging to the main window: $(e2e_drive gnome-stacking)"
}

# Where the minimise and maximise buttons stand in a title bar, left of its close button, the
# picture shows the title bar's plain ground; the close button's cross is drawn.
expect_only_a_close_button() { # ID NAME WHAT
    local width buttons close
    e2e_screenshot "$1" "$2"
    width=$(identify -format '%w' "$E2E_ARTIFACTS/$2.png")
    buttons=$(convert "$E2E_ARTIFACTS/$2.png" -crop "41x18+$((width - 72))+6" +repage \
        -unique-colors -format '%w' info:)
    ((buttons == 1)) || e2e_fail "$3 draws buttons beside its close button (picture $2.png)"
    close=$(convert "$E2E_ARTIFACTS/$2.png" -crop "18x18+$((width - 26))+6" +repage \
        -unique-colors -format '%w' info:)
    ((close > 1)) || e2e_fail "$3 has no close button (picture $2.png)"
}

e2e_click_window 150 196 # "载入" at 128..172, 185..208
e2e_wait_until 10 e2e_box_up 打开 || e2e_fail "\"载入\" opened no file dialog"
sleep 0.5 # its file list drawn
dialog=$(view_titled 打开)
[[ -n $dialog ]] || e2e_fail "the shell shows no window titled 打开"
expect_above_the_main_window "$dialog" "the file dialog"
expect_only_a_close_button "$dialog" file_dialog_title_bar "the file dialog"
e2e_drive press 打开 取消 || e2e_fail "the file dialog has no button 取消"
e2e_wait_until 5 e2e_box_gone 打开 || e2e_fail "the file dialog did not close"

e2e_click_window 301 53 # "启动" at 279..331, 37..69
e2e_wait_until 5 e2e_box_up 提示： || e2e_fail "\"启动\" showed no box"
sleep 0.3 # drawn
box=$(view_titled 提示：)
[[ -n $box ]] || e2e_fail "the shell shows no window titled 提示："
expect_above_the_main_window "$box" "the box"
expect_only_a_close_button "$box" box_title_bar "the box"
e2e_answer_box 提示：
e2e_wait_until 5 e2e_box_gone 提示： || e2e_fail "the box did not close"

e2e_click_window 359 53 # "说明" at 333..385, 37..69
instructions_up() { e2e_views | awk '$6 == 376 && $7 == 221 { found = 1 } END { exit !found }'; }
e2e_wait_until 5 instructions_up || e2e_fail "\"说明\" did not open the instructions window"
instructions=$(e2e_views | awk '$6 == 376 && $7 == 221 { print $1; exit }')
expect_above_the_main_window "$instructions" "the instructions window"

echo "PASS: the box and the file dialog draw only a close button; each opens above the main window"
