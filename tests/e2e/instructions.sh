#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# "说明" opens the instructions window, its caption empty; a picture of it is kept; "确  定" closes it. A termination
# signal then ends the program at once, without a box, with status 0 and the tray icon gone.
# On sway and KWin's Wayland the caption is the title the compositor has, and that part alone is
# checked.
source "$(dirname "$0")/lib.sh"
e2e_require_environment
case $E2E_VARIANT in
gnome)
    echo "SKIP: reads the window's caption from X11 properties or sway's tree"
    exit 77
    ;;
wayland | plasma-wayland)
    e2e_start_program
    e2e_wait_until 10 e2e_has_main_window || e2e_fail "the main window was not mapped"
    # The program's views other than the main window; the instructions window is the only one.
    others() { e2e_views | awk '!($6 == 400 && $7 == 254)'; }
    # shellcheck disable=SC2317 # called through e2e_wait_until
    opened() { [[ -n $(others) ]]; }
    e2e_click_window 359 53 # "说明"
    e2e_wait_until 5 opened || e2e_fail "\"说明\" did not open the instructions window"
    sleep 0.3
    read -r _ _ _ _ _ _ _ caption <<<"$(others)"
    [[ -z $caption ]] || e2e_fail "the instructions window's title at the compositor: $caption"
    kill -TERM "$E2E_PID"
    e2e_wait_exit 2 || e2e_fail "a termination signal did not end the program within 2 s"
    echo "PASS: the instructions window's title at the compositor is empty"
    exit 0
    ;;
esac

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
