#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Any client of the session bus can hand the tray item an activation token: one that no
# compositor issues (5,000 characters, or not printable) is refused, and the restore that follows
# still brings the window back. A plausible one reaches the compositor as before. The driver also
# reads the item names of each host's watcher, GNOME's "NAME@/PATH" among them.
source "$(dirname "$0")/lib.sh"
e2e_require_environment
if ! e2e_wayland; then
    echo "SKIP: activation tokens reach the window only on Wayland, this is $E2E_VARIANT"
    exit 77
fi

[[ $(e2e_drive item-address ':1.50@/StatusNotifierItem') == ':1.50 /StatusNotifierItem' ]] ||
    e2e_fail "GNOME's item name is not read as bus name and path"
[[ $(e2e_drive item-address ':1.7/org/ayatana/NotificationItem/x') == ':1.7 /org/ayatana/NotificationItem/x' ]] ||
    e2e_fail "a KDE item name is not read as bus name and path"

e2e_start_program
e2e_wait_until 10 e2e_has_main_window || e2e_fail "the main window was not mapped"
e2e_wait_until 10 e2e_tray_icon_docked || e2e_fail "the tray item was not registered"
hidden() { e2e_main_window_hidden; }
alive() { kill -0 "$E2E_PID" 2>/dev/null; }

long=$(printf 'a%.0s' {1..5000})
for token in "$long" $'token\twith a tab' ok-token_0123456789; do
    e2e_click_window 351 10 # "_"
    e2e_wait_until 5 hidden || e2e_fail "\"_\" did not hide the window"
    e2e_drive activation-token "$token" || e2e_fail "the item took no activation token"
    e2e_click_tray_icon 1
    e2e_wait_until 5 e2e_has_main_window ||
        { alive || e2e_fail "a token of ${#token} characters ended the program";
          e2e_fail "the restore after a token of ${#token} characters did not show the window"; }
    sleep 0.3
    alive || e2e_fail "a token of ${#token} characters ended the program"
done
echo "PASS: tokens no compositor issues are refused; the window comes back after each"
