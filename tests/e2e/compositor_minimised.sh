#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# KWin minimises the window (as its button does; a KWin script here) and tells the program
# nothing. The tray icon's restore, as plasmashell sends it (an activation token from KWin, then
# Activate), brings the window back, whether KWin honours that token or refuses it, and an open
# box with it.
source "$(dirname "$0")/lib.sh"
e2e_require_environment plasma-wayland
if [[ ! -x ${DODUVAR_KWIN_CLIENT:-} ]]; then
    echo "SKIP: the tests' KWin client is not built (libwayland-dev, wayland-protocols)"
    exit 77
fi

e2e_start_program
e2e_wait_until 10 e2e_has_main_window || e2e_fail "the main window was not mapped"
e2e_wait_until 10 e2e_tray_icon_docked || e2e_fail "the tray item was not registered"

minimised() { e2e_drive kwin-minimised | grep -qx -- "$1"; }
shown() { ! minimised "$1" && e2e_views | grep -q " $1\$"; }

# KWin minimises WINDOW; the host hands the item a token KWin HONOURS (yes or no), then activates
# it; WINDOW and every other title given must be shown again.
minimise_and_restore() { # WINDOW HONOURS [TITLE...]
    local window=$1 honours=$2 token title before
    shift 2
    before=$(e2e_main_window)
    e2e_drive kwin-minimise "$window" || e2e_fail "KWin did not minimise $window"
    e2e_wait_until 5 minimised "$window" || e2e_fail "$window is not minimised"
    sleep 0.5 # KWin gives the focus to the next window in its own time
    # KWin grants a token only while no other window has the focus; with one, it hands out a token
    # it will refuse (as it does to a host that is not trusted, or after the focus moved on).
    [[ $honours == yes ]] && e2e_drive kwin-release-focus
    token=$("$DODUVAR_KWIN_CLIENT" token) || e2e_fail "KWin issued no activation token"
    if [[ $honours == yes ]]; then
        [[ $token != not-granted* ]] || e2e_fail "KWin refused a token with no window focused"
    else
        [[ $token == not-granted* ]] || e2e_fail "KWin granted a token while a window had the focus"
    fi
    e2e_drive activation-token "$token" || e2e_fail "the item took no activation token"
    e2e_click_tray_icon 1
    for title in "$window" "$@"; do
        e2e_wait_until 5 shown "$title" ||
            e2e_fail "the restore with a token KWin honours=$honours left $title minimised;" \
                "minimised: $(e2e_drive kwin-minimised | paste -sd ,); shown: $(e2e_views | paste -sd ,)"
    done
    sleep 0.5 # past the program's wait for the activation
    # An activation KWin honours restores the window where it was, as the same window.
    if [[ $honours == yes && $(e2e_main_window) != "$before" ]]; then
        e2e_fail "the window was mapped again although KWin activated it"
    fi
}

minimise_and_restore Doduvar yes
minimise_and_restore Doduvar no
minimise_and_restore Doduvar no

# A box open: KWin minimises it with the window, and the restore brings both back, the box still
# waiting for its answer.
e2e_click_window 301 53 # "启动" at 279..331, 37..69
e2e_wait_until 5 e2e_box_up 提示： || e2e_fail "\"启动\" showed no confirmation"
minimise_and_restore Doduvar no 提示：
minimise_and_restore 提示： no Doduvar
e2e_answer_box 提示：
e2e_wait_until 5 e2e_box_gone 提示： || e2e_fail "the confirmation did not close"
e2e_has_main_window || e2e_fail "the main window went with the box"

echo "PASS: the tray's restore brings back a window KWin minimised, and its open box"
