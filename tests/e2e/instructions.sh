#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# "说明" opens the instructions window, its caption empty; a picture of it is kept; "确  定" closes it. A termination
# signal then ends the program at once, without a box, with status 0 and the tray icon gone.
source "$(dirname "$0")/lib.sh"
e2e_require_environment
if e2e_wayland; then
    echo "SKIP: reads X11 window properties; on Wayland Qt 6.4 names the window itself"
    exit 77
fi

e2e_start_program
e2e_wait_until 10 e2e_has_main_window || e2e_fail "the main window was not mapped"
e2e_wait_until 10 e2e_tray_icon_docked || e2e_fail "the tray icon did not dock"

instructions_window() {
    local id
    for id in $(e2e_search --onlyvisible --class doduvar); do
        xwininfo -id "$id" | grep -q 'Width: 376' && { echo "$id"; return 0; }
    done
    return 1
}
instructions_open() { instructions_window >/dev/null; }
instructions_closed() { ! instructions_open; }

e2e_click_window 359 53 # "说明" at 333..385, 37..69
e2e_wait_until 5 instructions_open || e2e_fail "\"说明\" did not open the instructions window"
sleep 0.3
# Its caption is empty, for a window list as on the window: not the program's name.
for property in _NET_WM_NAME WM_NAME; do
    caption=$(xprop -id "$(instructions_window)" "$property")
    [[ $caption =~ \ =\ (\"\")?$ ]] || e2e_fail "the instructions window's caption: $caption"
done
e2e_screenshot "$(instructions_window)" instructions_window
[[ $(identify -format '%w x %h' "$E2E_ARTIFACTS/instructions_window.png") == '376 x 221' ]] ||
    e2e_fail "screenshot size"
e2e_click_screen 346 246 # "确  定" at 248..344, 184..208 of the window at 50, 50
e2e_wait_until 5 instructions_closed || e2e_fail "\"确  定\" did not close it"

kill -TERM "$E2E_PID"
e2e_wait_exit 2 || e2e_fail "a termination signal did not end the program within 2 s"
[[ $E2E_STATUS == 0 ]] || e2e_fail "exit status $E2E_STATUS after SIGTERM"
e2e_tray_icon_gone || e2e_fail "the tray icon outlived the program"
echo "PASS: instructions window opened, pictured and closed; SIGTERM ends at once"
