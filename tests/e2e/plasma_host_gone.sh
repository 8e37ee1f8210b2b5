#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Plasma's watcher (kded5) still says a tray host is registered after plasmashell has gone. The
# window hidden in the tray comes back all the same, minimised on the taskbar, as soon as no
# StatusNotifierHost name is left on the bus; "_" then minimises it there, never into a tray
# that nobody shows.
source "$(dirname "$0")/lib.sh"
e2e_require_environment plasma

e2e_start_program
e2e_wait_until 10 e2e_has_main_window || e2e_fail "the main window was not mapped"
e2e_wait_until 10 e2e_tray_icon_docked || e2e_fail "the tray icon did not dock"
main=$(e2e_main_window)
e2e_click_window 351 10 # "_"
e2e_wait_until 5 e2e_main_window_hidden || e2e_fail "\"_\" did not hide the window"

testenv=$(dirname "$0")/../../scripts/testenv
bash "$testenv" stop-tray-host || e2e_fail "plasmashell could not be stopped"
registered=$(dbus-send --session --print-reply=literal --dest=org.kde.StatusNotifierWatcher \
    /StatusNotifierWatcher org.freedesktop.DBus.Properties.Get \
    string:org.kde.StatusNotifierWatcher string:IsStatusNotifierHostRegistered || true)
echo "the watcher now says a host is registered: ${registered//[$'\n ']/ }"

on_taskbar() { xprop -id "$main" WM_STATE 2>/dev/null | grep -q 'window state: \(Normal\|Iconic\)'; }
e2e_wait_until 5 on_taskbar || e2e_fail "the window stayed in a tray nobody shows"
xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowmap --sync "$main"
e2e_wait_until 5 e2e_has_main_window || e2e_fail "the window on the taskbar could not be brought up"
e2e_click_window 351 10 # "_" once more
sleep 0.5
on_taskbar || e2e_fail "\"_\" hid the window into a tray nobody shows"
echo "PASS: without plasmashell the window comes back to the taskbar, and \"_\" leaves it there"
