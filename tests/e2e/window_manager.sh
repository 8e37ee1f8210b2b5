#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The arming confirmation is a dialog of the main window: on X11 under a real window manager
# WM_TRANSIENT_FOR is the main window, the box is centred over it, typed as a dialog, with no
# minimise or maximise function; on Wayland its toplevel's parent is the main window's. On X11 a
# minimise done by the window manager sends the window to the tray, the menu still offers "隐藏",
# and the tray icon brings it back (on Wayland the compositor never reports such a minimise).
source "$(dirname "$0")/lib.sh"
e2e_require_environment

if e2e_wayland; then
    protocol=$E2E_ARTIFACTS/wayland_protocol.log
    e2e_start_program env WAYLAND_DEBUG=client 2>"$protocol"
else
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || e2e_fail "no window manager runs"
    e2e_start_program
fi
e2e_wait_until 10 e2e_has_main_window || e2e_fail "the main window was not mapped"
e2e_wait_until 10 e2e_tray_icon_docked || e2e_fail "the tray icon did not dock"
window=$(e2e_main_window)

# The confirmation of "启动" (关机 at 00:00:00, which the real clock does not reach meanwhile).
e2e_click_window 305 53 # "启动" at 279..331, 37..69
e2e_wait_until 10 e2e_box_up '提示：' || e2e_fail "arming showed no confirmation"
if e2e_wayland; then
    # The main window's toplevel is the first; the box's is given it as parent.
    main=$(grep -o -m 1 'xdg_surface@[0-9]*\.get_toplevel(new id xdg_toplevel@[0-9]*)' "$protocol" |
        grep -o 'xdg_toplevel@[0-9]*')
    [[ -n $main ]] || e2e_fail "no toplevel in the protocol log"
    grep -q "xdg_toplevel@[0-9]*\.set_parent($main)" "$protocol" ||
        e2e_fail "the box's toplevel is not a child of the main window's ($main)"
    e2e_answer_box '提示：'
    kill -TERM "$E2E_PID"
    e2e_wait_exit 5 || e2e_fail "the program did not end on SIGTERM"
    [[ $E2E_STATUS == 0 ]] || e2e_fail "exit status $E2E_STATUS"
    echo "PASS: the confirmation is a child of the main window's toplevel"
    exit 0
fi
box=$(e2e_box '提示：')
transient=$(xprop -id "$box" WM_TRANSIENT_FOR | grep -o '0x[0-9a-f]*')
[[ $((transient)) == "$window" ]] ||
    e2e_fail "the box is transient for ${transient:-nothing}, not the main window $(printf '0x%x' "$window")"
xprop -id "$box" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG ||
    e2e_fail "the box is not typed as a dialog: $(xprop -id "$box" _NET_WM_WINDOW_TYPE)"
# _MOTIF_WM_HINTS functions: 8 minimise, 16 maximise.
functions=$(xprop -id "$box" _MOTIF_WM_HINTS | awk -F'[=,]' '{ print $3 }')
((functions > 0 && !(functions & 24))) || e2e_fail "the box can be minimised or maximised: $functions"
centre() { xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x + w / 2, y + h / 2 }'; }
read -r wx wy <<<"$(centre "$window")"
read -r bx by <<<"$(centre "$box")"
awk -v a="$wx" -v b="$bx" -v c="$wy" -v d="$by" 'BEGIN { exit !((a - b)^2 <= 4 && (c - d)^2 <= 4) }' ||
    e2e_fail "the box is centred at $bx, $by; the main window at $wx, $wy"
e2e_screenshot root confirmation_over_main_window
e2e_answer_box '提示：'
e2e_wait_until 5 e2e_box_gone '提示：' || e2e_fail "the confirmation stays"

# The window manager minimises the window: it goes to the tray.
xdotool windowminimize "$window"
e2e_wait_until 5 e2e_main_window_hidden || e2e_fail "the minimised window did not go to the tray"
e2e_tray_icon_docked || e2e_fail "the tray icon went"
if [[ $E2E_VARIANT == plasma ]]; then
    # plasmashell draws the exported menu itself: the item is chosen there.
    e2e_tray_menu_choose 隐藏 1 # the menu still offers it
else
    e2e_click_tray_icon 3
    e2e_wait_until 5 e2e_menu_open || e2e_fail "a right click did not open the menu"
    e2e_choose_menu_item 1 # the first item, 隐藏: the menu still offers it
fi
e2e_wait_until 5 e2e_main_window_hidden || e2e_fail "\"隐藏\" showed the window"
e2e_click_tray_icon 1
e2e_wait_until 5 e2e_has_main_window || e2e_fail "a left click did not bring the window back"

kill -TERM "$E2E_PID"
e2e_wait_exit 5 || e2e_fail "the program did not end on SIGTERM"
[[ $E2E_STATUS == 0 ]] || e2e_fail "exit status $E2E_STATUS"
echo "PASS: the confirmation is the main window's dialog; a minimise by the window manager goes to the tray"
