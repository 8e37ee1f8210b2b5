#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The warning before a scheduled shutdown at a real notification server that runs headless: dunst,
# on X11. It shows the warning with its action; the action chosen through dunst's own menu of
# actions (dunstctl context) asks the cancel question; cancelled, dunst no longer shows it. The
# server and the program share a session bus of the test's own: the test environment's has its
# mock server. (On sway the program on a bus of its own is out of the reach of the accessibility
# driver that clicks its controls there.)
source "$(dirname "$0")/lib.sh"

e2e_require_environment x11
server=dunst
command -v dunst >/dev/null || e2e_fail "no dunst (scripts/deps --test)"

dir=$E2E_ARTIFACTS/notification-server
rm -rf -- "$dir"
mkdir -p "$dir"
bus_pid='' server_pid=''
stop_peers() {
    e2e_stop_program
    local pid
    for pid in $server_pid $bus_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}
trap stop_peers EXIT

# A bus that starts no service, as the test environment's.
cat >"$dir/bus.conf" <<'EOF_BUS'
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF_BUS
dbus-daemon --config-file="$dir/bus.conf" --nofork --print-address=1 >"$dir/bus.address" \
    2>"$dir/bus.log" &
bus_pid=$!
e2e_wait_until 10 test -s "$dir/bus.address" || e2e_fail "the test's own bus did not start"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$dir/bus.address")
export DBUS_SESSION_BUS_ADDRESS

# Its menu of actions is a command that reads them and prints the one chosen: the first.
printf '[global]\n    dmenu = /usr/bin/head -n 1\n' >"$dir/dunstrc"
dunst -config "$dir/dunstrc" -print >"$dir/dunst.out" 2>"$dir/dunst.log" &
server_pid=$!
server_up() {
    dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications | grep -q true
}
e2e_wait_until 10 server_up || e2e_fail "$server did not take the notification server's name"

# What dunst shows: "SUMMARY / BODY" of the last one it printed, while it displays one.
shown() {
    (($(dunstctl count displayed) > 0)) || return 0
    awk -F"'" '/^\tsummary:/ { s = $2 } /^\tbody:/ { print s " / " $2 }' "$dir/dunst.out" | tail -n 1
}
showing() { [[ -n $(shown) ]]; }
nothing_shown() { [[ -z $(shown) ]]; }
choose_action() { dunstctl context; }
no_box() { e2e_box_gone '提示：'; }

e2e_shift_to_midnight
e2e_start_shifted_program
trap stop_peers EXIT # in place of the helpers' own, which it includes
e2e_wait_until 10 e2e_has_main_window || e2e_fail "the main window was not mapped"
T=$(awk -v now="$(e2e_faked_seconds)" -v c="$E2E_CLICK_SECONDS" \
    'BEGIN { t = 0; while (t < now + t * c + 5) t++; print t }')
e2e_click_spin 6 up "$T"
e2e_click_window 305 53 # "启动"
e2e_answer_box '提示：'
e2e_wait_until 10 no_box || e2e_fail "the confirmation stays"
e2e_wait_until 5 showing || e2e_fail "$server shows no warning"
[[ $(shown) == "即将关机 / 将在 00时00分$(printf %02d "$T")秒 关机（还剩 "*" 秒）。" ]] ||
    e2e_fail "$server shows: $(shown)"
echo "    $server shows: $(shown)"

choose_action
e2e_wait_until 10 e2e_box_up '提示：' || e2e_fail "the action chosen at $server asked nothing"
e2e_answer_box '提示：'
e2e_wait_until 10 e2e_box_up '提示：' || e2e_fail "no message that the shutdown was cancelled"
sleep 0.3
e2e_answer_box '提示：'
e2e_wait_until 10 no_box || e2e_fail "the message stays"
e2e_wait_until 5 nothing_shown || e2e_fail "$server still shows: $(shown)"

kill -TERM "$E2E_PID"
e2e_wait_exit 5 || e2e_fail "the program did not end on SIGTERM"
[[ $E2E_STATUS == 0 ]] || e2e_fail "exit status $E2E_STATUS"
echo "PASS: $server showed the warning, its action asked the cancel question, and it was withdrawn"
