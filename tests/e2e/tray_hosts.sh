#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# StatusNotifierItem (Wayland): with no tray host when the program starts, "_" leaves the window
# reachable (minimised, never hidden) and Qt complains of nothing; a tray host that starts later
# gets the icon within a second of being ready, and then "_" hides the window into it and
# Activate brings it back. (The same on X11, with an XEmbed host, is the fault suite's.)
source "$(dirname "$0")/lib.sh"
e2e_require_environment wayland
repo=$(cd "$(dirname "$0")/../.." && pwd)

# Whatever happens below, a tray host runs again afterwards for the tests that follow.
restore_host() { e2e_tray_host_up || bash "$repo/scripts/testenv" restart-trayer >/dev/null; }
e2e_tray_host_up() {
    dbus-send --session --print-reply=literal --dest=org.kde.StatusNotifierWatcher \
        /StatusNotifierWatcher org.freedesktop.DBus.Properties.Get \
        string:org.kde.StatusNotifierWatcher string:IsStatusNotifierHostRegistered 2>/dev/null |
        grep -q 'boolean true'
}
trap 'e2e_stop_program; restore_host' EXIT
bash "$repo/scripts/testenv" stop-tray-host || e2e_fail "could not stop the tray host"
e2e_tray_host_up && e2e_fail "a tray host is still up"

log=$E2E_ARTIFACTS/tray_hosts.log
"$E2E_PROGRAM" >"$log" 2>&1 &
E2E_PID=$!
e2e_wait_until 10 e2e_has_main_window || e2e_fail "the main window was not mapped"
window=$(e2e_main_window)

e2e_click_window 351 10 # "_"
for _ in 1 2 3 4 5 6 7 8 9 10; do
    [[ $(e2e_main_window) == "$window" ]] || e2e_fail "\"_\" without a tray host stranded the window"
    sleep 0.1
done

bash "$repo/scripts/testenv" restart-trayer >/dev/null || e2e_fail "no tray host started"
ready=$EPOCHREALTIME
e2e_wait_until 5 e2e_tray_icon_docked || e2e_fail "the tray host that started later got no icon"
took=$(awk -v a="$ready" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }')
awk -v t="$took" 'BEGIN { exit !(t < 1) }' || e2e_fail "the icon came $took s after the host"
echo "    the icon came $took s after the host was ready"

hidden() { e2e_main_window_hidden; }
e2e_click_window 351 10 # "_"
e2e_wait_until 5 hidden || e2e_fail "with a tray host now, \"_\" did not hide the window"
e2e_click_tray_icon 1
e2e_wait_until 5 e2e_has_main_window || e2e_fail "Activate did not bring the window back"

kill -TERM "$E2E_PID"
e2e_wait_exit 5 || e2e_fail "the program did not end on SIGTERM"
[[ $E2E_STATUS == 0 ]] || e2e_fail "exit status $E2E_STATUS"
if grep -E 'QObject::connect|systemTrayWindowChanged' "$log"; then
    e2e_fail "Qt complained of the missing tray"
fi
echo "PASS: no tray host: the window stayed reachable; the late host got the icon"
