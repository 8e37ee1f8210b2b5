# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash disable=SC2034 # its variables are read by the scripts that source it
# Helpers for the end-to-end tests: they run the built program under the test environment's
# Xvfb, tray host, buses and sound server (scripts/testenv).

set -euo pipefail

E2E_PROGRAM=${1:?usage: $0 PROGRAM ARTIFACT_DIR}
E2E_ARTIFACTS=${2:?usage: $0 PROGRAM ARTIFACT_DIR}
E2E_PID=

e2e_fail() {
    printf 'FAIL: %s\n' "$*" >&2
    exit 1
}

# Skips (77) outside the test environment: never against a real display or bus.
# The desktop of the test environment: x11 or wayland (scripts/testenv). The helpers below are
# X11's; at the end of this file Wayland's replace those that must work otherwise there.
E2E_VARIANT=${DODUVAR_TEST_VARIANT:-x11}
# True on a Wayland desktop: sway (wayland), GNOME Shell (gnome) or KWin (plasma-wayland).
e2e_wayland() { [[ $E2E_VARIANT == wayland || $E2E_VARIANT == gnome || $E2E_VARIANT == plasma-wayland ]]; }
# About how long one click on a spin arrow takes, for a test that must set a time ahead.
E2E_CLICK_SECONDS=0.12
[[ $E2E_VARIANT == x11 ]] || E2E_CLICK_SECONDS=0.4

# Where the desktop's shut-down call goes, and its name there: to Plasma's session manager; on the
# other desktops to logind (GNOME's session manager sends it there while nothing holds the session
# open, as nothing does here).
if [[ $E2E_VARIANT == plasma* ]]; then
    E2E_POWER_OFF_LOG=${DODUVAR_TEST_SESSION_MANAGER_LOG:-} E2E_POWER_OFF_CALL=logoutAndShutdown
else
    E2E_POWER_OFF_LOG=${DODUVAR_TEST_LOGIND_LOG:-} E2E_POWER_OFF_CALL=PowerOff
fi

e2e_require_environment() { # [VARIANT: the only one the test applies to]
    if [[ ${DODUVAR_TEST_ENV:-} != 1 || -z ${DISPLAY:-${WAYLAND_DISPLAY:-}} ]]; then
        echo "SKIP: needs the test environment (scripts/test)"
        exit 77
    fi
    if [[ -n ${1:-} && $1 != "$E2E_VARIANT" ]]; then
        echo "SKIP: for $1 only, this is $E2E_VARIANT"
        exit 77
    fi
    [[ -n ${DBUS_SYSTEM_BUS_ADDRESS:-} && $DBUS_SYSTEM_BUS_ADDRESS == "${DODUVAR_TEST_SYSTEM_BUS:-}" ]] ||
        e2e_fail "the system bus is not the test environment's own"
    mkdir -p "$E2E_ARTIFACTS"
}

# Polls COMMAND every 20 ms until it succeeds or SECONDS pass.
e2e_wait_until() { # SECONDS COMMAND...
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.02
    done
}

e2e_start_program() { # [PREFIX COMMAND...]
    "$@" "$E2E_PROGRAM" &
    E2E_PID=$!
    trap 'e2e_stop_program' EXIT
}

e2e_stop_program() {
    if [[ -n $E2E_PID ]] && kill -0 "$E2E_PID" 2>/dev/null; then
        kill -KILL "$E2E_PID" 2>/dev/null || true
        wait "$E2E_PID" 2>/dev/null || true
    fi
}

# xdotool search, retried when a window that goes away stops it (the test environment's).
# shellcheck source=scripts/testenv
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/testenv"
e2e_search() { testenv_search "$@"; }

# Prints the id of the program's mapped main window (400 x 254), if there is one.
e2e_main_window() {
    local id
    for id in $(e2e_search --onlyvisible --name '^Doduvar$'); do
        if xwininfo -id "$id" | grep -q 'Width: 400' && xwininfo -id "$id" | grep -q 'Height: 254'; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

e2e_has_main_window() { e2e_main_window >/dev/null; }

# True once the main window is hidden and the window manager, if any, has let go of it (its
# WM_STATE is gone): a window mapped again before that can be lost between the two.
e2e_main_window_hidden() {
    local id
    e2e_has_main_window && return 1
    for id in $(e2e_search --name '^Doduvar$'); do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Width: 400' || continue
        xprop -id "$id" WM_STATE 2>/dev/null | grep -q 'window state: \(Normal\|Iconic\)' &&
            return 1
    done
    return 0
}

# True while the main window is shown as a window the user can use: mapped, and where a window
# manager looks after it, in its normal state (not iconified).
e2e_main_window_normal() {
    local id state
    id=$(e2e_main_window) || return 1
    state=$(xprop -id "$id" WM_STATE 2>/dev/null) || return 1
    [[ $state != *'window state: '* || $state == *'window state: Normal'* ]]
}

# True if the main window comes up within 5 s and stays shown for SECONDS after that: a window
# restored iconified, or sent back to the tray a moment later, is not.
e2e_main_window_stays_shown() { # SECONDS
    local until
    e2e_wait_until 5 e2e_main_window_normal || return 1
    until=$(awk -v now="$EPOCHREALTIME" -v s="$1" 'BEGIN { printf "%.6f", now + s }')
    until e2e_past "$until"; do
        e2e_main_window_normal || return 1
        sleep 0.05
    done
}

# True while the program's icon is docked in the tray host.
e2e_tray_icon_docked() {
    local host
    for host in $(e2e_search --class trayer); do
        xwininfo -tree -id "$host" 2>/dev/null | grep -q '("doduvar" "Doduvar")' && return 0
    done
    return 1
}

e2e_tray_icon_gone() { ! e2e_tray_icon_docked; }

# The id of the message box whose title is TITLE.
e2e_box() { e2e_search --onlyvisible --name "^$1\$" | head -n 1; }
e2e_box_up() { [[ -n $(e2e_box "$1") ]]; }
# "WIDTH HEIGHT " of the box titled TITLE.
e2e_box_size() { xwininfo -id "$(e2e_box "$1")" | awk '/Width:|Height:/ { printf "%s ", $2 }'; }
e2e_box_gone() { ! e2e_box_up "$1"; }

# Answers the box titled TITLE with its default button (Yes, or OK). The title the window manager
# shows (_NET_WM_NAME) is exactly TITLE, with nothing appended.
e2e_answer_box() { # TITLE
    e2e_wait_until 10 e2e_box_up "$1" || e2e_fail "no box titled $1"
    [[ $(xprop -id "$(e2e_box "$1")" _NET_WM_NAME) == "_NET_WM_NAME(UTF8_STRING) = \"$1\"" ]] ||
        e2e_fail "the box's title is not exactly $1: $(xprop -id "$(e2e_box "$1")" _NET_WM_NAME)"
    xdotool windowfocus --sync "$(e2e_box "$1")" key Return
}

e2e_screenshot() { # WINDOW NAME
    import -window "$1" "$E2E_ARTIFACTS/$2.png"
}

# Waits for the program to end and sets E2E_STATUS to its exit status (not in a subshell: only
# this shell can wait for its child).
e2e_wait_exit() { # SECONDS
    local deadline=$((SECONDS + $1))
    while kill -0 "$E2E_PID" 2>/dev/null && [[ $(ps -o stat= -p "$E2E_PID") != Z* ]]; do
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
        E2E_STATUS=0
    wait "$E2E_PID" || E2E_STATUS=$?
    E2E_PID=
}

# The window id of the program's docked tray icon.
e2e_tray_icon() {
    local host
    for host in $(e2e_search --class trayer); do
        xwininfo -tree -id "$host" 2>/dev/null |
            awk '/\("doduvar" "Doduvar"\)/ { print $1; exit }' | grep . && return 0
    done
    return 1
}

e2e_click_tray_icon() { # BUTTON
    # No --sync: it waits for a motion that never comes when the pointer is there already.
    xdotool mousemove --window "$(e2e_tray_icon)" 10 10 sleep 0.1 click "$1"
}

# True while the top-level window under the pointer holds the window WINDOW (with a window
# manager, the top-level is the frame around it).
e2e_pointer_over() { # WINDOW
    local top
    top=$(xdotool getmouselocation --shell 2>/dev/null | sed -n 's/^WINDOW=//p')
    [[ -n $top ]] || return 1
    ((top == $1)) || xwininfo -tree -id "$top" 2>/dev/null | grep -q "^ *$(printf '0x%x' "$1") "
}

# Clicks at a point of the main window, which lies at 50, 50. The click waits (up to 3 s) until
# nothing lies over that point any more: a dialog that has just closed can leave the window
# manager's frame there for a moment, and the click would go to that.
e2e_click_window() { # X Y
    local window
    window=$(e2e_main_window) || e2e_fail "no main window to click at $1, $2"
    xdotool mousemove $((50 + $1)) $((50 + $2))
    e2e_wait_until 3 e2e_pointer_over "$window" || echo "note: something lies over $1, $2" >&2
    xdotool sleep 0.1 click 1
}

# Clicks at a point of the screen, whatever lies there.
e2e_click_screen() { # X Y
    xdotool mousemove "$1" "$2" sleep 0.1 click 1
}

# A popup menu of the program is mapped: an override-redirect window of its own on the root.
e2e_menu_open() {
    local id info
    for id in $(e2e_search --onlyvisible --class doduvar); do
        info=$(xwininfo -id "$id" 2>/dev/null) || continue
        grep -q 'Override Redirect State: yes' <<<"$info" &&
            ! grep -q 'Width: 22$' <<<"$info" && return 0
    done
    return 1
}
e2e_menu_closed() { ! e2e_menu_open; }

# Chooses the Nth visible item of the open tray menu with the keyboard.
e2e_choose_menu_item() { # N
    local i
    for ((i = 0; i < $1; i++)); do xdotool key Down; done
    xdotool key Return
    e2e_wait_until 5 e2e_menu_closed || e2e_fail "the menu did not close"
    # Let the command's effect settle, as a person's next click would.
    sleep 0.3
}

# Chooses LABEL, the Nth visible item, from the tray icon's menu.
e2e_tray_menu_choose() { # LABEL N
    e2e_click_tray_icon 3
    e2e_wait_until 5 e2e_menu_open || e2e_fail "a right click on the tray icon did not open the menu"
    e2e_choose_menu_item "$2"
}

# ---- The alarm: a shifted wall clock, the ringtone dialog, the null sink ----------------------

# The multi-threaded libfaketime of Debian's libfaketime (the program has threads).
e2e_libfaketime() {
    local lib
    for lib in /usr/lib/*/faketime/libfaketimeMT.so.1; do
        [[ -f $lib ]] && { echo "$lib"; return 0; }
    done
    return 1
}

# Picks a whole-second shift that puts the faked wall clock at 00:00:00 local time (the
# environment's TZ) of the next day now, so that a set time is a few clicks of the seconds arrow
# away; whole seconds keep the faked second boundaries on the real ones. Sets E2E_SHIFT and
# E2E_MIDNIGHT, the real time of the faked 00:00:00: the faked second S then begins at the real
# E2E_MIDNIGHT + S.
e2e_shift_to_midnight() {
    local next_midnight
    E2E_MIDNIGHT=${EPOCHREALTIME%.*}
    next_midnight=$(date -d "$(date -d "@$((E2E_MIDNIGHT + 86400))" +%F) 00:00:00" +%s)
    E2E_SHIFT=$((next_midnight - E2E_MIDNIGHT))
}

# Starts the program with its wall clock E2E_SHIFT s ahead, in the environment's time zone; the
# monotonic clock of its timers stays real. libfaketime is preloaded directly rather than through
# the faketime command, which runs the program as its child and passes no signal on: E2E_PID is
# the program.
# Under libfaketime a timed wait on a thread (QThread::wait with a deadline) returns at once, so
# at its end the program may warn that its sound thread is stuck: that is the faking.
# NO_FAKE_STAT: the files' times stay real. Shifted, they make fontconfig find the machine's font
# caches stale, scan every font again and rewrite the caches with the shifted times, which every
# program without the shift then finds stale in turn.
e2e_start_shifted_program() {
    local lib
    lib=$(e2e_libfaketime) || e2e_fail "libfaketime is missing (scripts/deps --test)"
    e2e_start_program env LD_PRELOAD="$lib" FAKETIME="+${E2E_SHIFT}s" \
        FAKETIME_DONT_FAKE_MONOTONIC=1 NO_FAKE_STAT=1
}

# The faked seconds since the faked 00:00:00, with fraction.
e2e_faked_seconds() {
    awk -v now="$EPOCHREALTIME" -v m="$E2E_MIDNIGHT" 'BEGIN { printf "%.3f\n", now - m }'
}

# True once the real time is TIME (epoch seconds, with fraction) or later.
e2e_past() { awk -v now="$EPOCHREALTIME" -v t="$1" 'BEGIN { exit !(now >= t) }'; }

# Sets the caller's x and y to where the arrow "up" or "down" of a spin field (4, 5 or 6) is in
# the main window.
e2e_spin_arrow() { # FIELD up|down
    case $1 in 4) x=70 ;; 5) x=158 ;; 6) x=246 ;; *) e2e_fail "no spin field $1" ;; esac
    case $2 in up) y=45 ;; down) y=61 ;; *) e2e_fail "no arrow $2" ;; esac
}

# Clicks an arrow of a spin field COUNT times: "up" or "down" of the hour (4), minute (5) or
# second (6) field, i.e. 编辑框4, 编辑框5 or 编辑框6; each click steps by one.
e2e_click_spin() { # FIELD up|down COUNT
    local x y
    e2e_spin_arrow "$1" "$2"
    ((${3} > 0)) || return 0
    # Well apart: two clicks within the double-click time are still two steps, but give the
    # program time to take each one.
    xdotool mousemove $((50 + x)) $((50 + y)) sleep 0.1 click --repeat "$3" --delay 120 1
}

# Types TEXT into the window with the focus. A character outside the keyboard map (Chinese)
# goes on its own and slowly: xdotool binds it to a spare key code for a moment, and the
# program must have read the new keyboard map before the binding goes again.
e2e_type() ( # TEXT
    export LC_ALL=C.UTF-8
    text=$1 run=
    for ((i = 0; i < ${#text}; i++)); do
        ch=${text:i:1}
        if [[ $ch == [\ -~] ]]; then
            run+=$ch
            continue
        fi
        [[ -z $run ]] || xdotool type --delay 12 "$run"
        run=
        xdotool type --delay 150 "$ch"
    done
    [[ -z $run ]] || xdotool type --delay 12 "$run"
)

# Qt's own open-file dialog of "载入" is titled "打开 — Doduvar"; its warnings are too.
e2e_open_windows() { e2e_search --onlyvisible --name '^打开'; }
e2e_open_dialog_up() { [[ -n $(e2e_open_windows) ]]; }
e2e_open_dialog_gone() { ! e2e_open_dialog_up; }
e2e_open_warning_up() { (($(e2e_open_windows | wc -l) > 1)); }
e2e_open_warning_gone() { ! e2e_open_warning_up; }

# Loads FILE (a full path) as the ringtone through the real dialog of "载入": the file-name field
# has the focus, so the path is typed and Return pressed. A path typed wrong names no file: the
# dialog then warns and stays, the warning is dismissed and the path typed again (three times).
e2e_load_ringtone() { # FILE
    local dialog attempt id
    e2e_click_window 150 196 # "载入" at 128..172, 185..208
    e2e_wait_until 10 e2e_open_dialog_up || e2e_fail "\"载入\" opened no file dialog"
    dialog=$(e2e_open_windows | head -n 1)
    sleep 0.3 # its file list and completer settle
    for attempt in 1 2 3; do
        xdotool windowfocus --sync "$dialog" key ctrl+a BackSpace
        e2e_type "$1"
        xdotool key Return
        e2e_wait_until 3 e2e_open_dialog_gone && return 0
        e2e_wait_until 3 e2e_open_warning_up || e2e_fail "the file dialog neither took $1 nor warned"
        for id in $(e2e_open_windows); do
            [[ $id == "$dialog" ]] || xdotool windowfocus --sync "$id" key Return
        done
        e2e_wait_until 3 e2e_open_warning_gone || e2e_fail "the dialog's warning stays"
        echo "note: the path was typed wrong (attempt $attempt); typing it again" >&2
    done
    e2e_fail "the file dialog did not take $1"
}

# The null sink's monitor recorded by parec, every delivery stamped with the real time, and
# what was heard when. The python3 is Debian's, as in scripts/testenv.
#   record RAW TIMES         until SIGTERM: parec's bytes to RAW, "TIME TOTAL_BYTES" lines to TIMES
#   spans RAW TIMES          "base SPREAD" (the real time of byte 0, and how far the 5th-smallest
#                            delivery lies behind the one that fixed it: the alignment's spread),
#                            then "START END" of every sounding stretch, in real seconds; a 10 ms
#                            block sounds at RMS >= 300 (the null sink's silence is all zeros),
#                            stretches closer than 100 ms are one
#   onset RAW TIMES          the real time of the first sample of magnitude >= 1000 (-30 dBFS)
#   sounding RAW             true if the last 30 ms recorded sound
E2E_SINK_PY=$(
    cat <<'PY'
import array, math, os, signal, subprocess, sys, time
RATE, FRAME = 44100, 4
BYTES_PER_S = RATE * FRAME
BLOCK = RATE // 100 * FRAME
THRESHOLD = 300.0
ONSET = 1000

def rms(data):
    values = array.array("h")
    values.frombytes(data[: len(data) // 2 * 2])
    if sys.byteorder != "little":
        values.byteswap()
    return math.sqrt(sum(v * v for v in values) / len(values)) if values else 0.0

def record(raw, times):
    parec = subprocess.Popen(["parec", "-d", "null.monitor", "--raw", "--format=s16le",
                              "--rate=44100", "--channels=2", "--latency-msec=10"],
                             stdout=subprocess.PIPE)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    total = 0
    try:
        with open(raw, "wb", buffering=0) as out, open(times, "w", buffering=1) as log:
            fd = parec.stdout.fileno()
            while True:
                chunk = os.read(fd, 1 << 16)
                now = time.time()
                if not chunk:
                    break
                out.write(chunk)
                total += len(chunk)
                log.write("%.6f %d\n" % (now, total))
    finally:
        parec.terminate()
        parec.wait()

def timebase(times):
    behind = sorted(float(t) - int(n) / BYTES_PER_S
                    for t, n in (line.split() for line in open(times) if line.strip()))
    if not behind:
        sys.exit("no recording")
    return behind[0], behind[min(4, len(behind) - 1)] - behind[0]

def frames(raw):
    data = open(raw, "rb").read()
    return data[: len(data) // FRAME * FRAME]

def spans(raw, times):
    base, spread = timebase(times)
    print("base %.6f %.6f" % (base, spread))
    data = frames(raw)
    start = end = None
    for offset in range(0, len(data) - BLOCK + 1, BLOCK):
        if rms(data[offset : offset + BLOCK]) < THRESHOLD:
            continue
        t = base + offset / BYTES_PER_S
        if start is not None and t - end > 0.1:
            print("%.6f %.6f" % (start, end))
            start = None
        if start is None:
            start = t
        end = t + BLOCK / BYTES_PER_S
    if start is not None:
        print("%.6f %.6f" % (start, end))

def onset(raw, times):
    base = timebase(times)[0]
    values = array.array("h")
    values.frombytes(frames(raw))
    if sys.byteorder != "little":
        values.byteswap()
    for i, v in enumerate(values):
        if abs(v) >= ONSET:
            print("%.6f" % (base + (i // 2) / RATE))
            return
    sys.exit(1)

def sounding(raw):
    size = os.path.getsize(raw) // FRAME * FRAME
    with open(raw, "rb") as f:
        f.seek(max(0, size - 3 * BLOCK))
        data = f.read(3 * BLOCK)
    sys.exit(0 if len(data) == 3 * BLOCK and rms(data) >= THRESHOLD else 1)

command, args = sys.argv[1], sys.argv[2:]
{"record": record, "spans": spans, "onset": onset, "sounding": sounding}[command](*args)
PY
)
E2E_RECORDER_PID=

# Starts recording the null sink to RAW (and its delivery times to RAW.times) and waits until
# it delivers.
e2e_start_recording() { # RAW
    rm -f -- "$1" "$1.times"
    /usr/bin/python3 -c "$E2E_SINK_PY" record "$1" "$1.times" &
    E2E_RECORDER_PID=$!
    e2e_wait_until 10 test -s "$1.times" || e2e_fail "parec records nothing from null.monitor"
}

e2e_stop_recording() {
    if [[ -n $E2E_RECORDER_PID ]]; then
        kill -TERM "$E2E_RECORDER_PID" 2>/dev/null || true
        wait "$E2E_RECORDER_PID" 2>/dev/null || true
        E2E_RECORDER_PID=
    fi
}

e2e_sink_sounding() { /usr/bin/python3 -c "$E2E_SINK_PY" sounding "$1"; }
e2e_sink_silent() { ! e2e_sink_sounding "$1"; }
# The base line and the sounding stretches of a finished recording (see E2E_SINK_PY).
e2e_sink_spans() { /usr/bin/python3 -c "$E2E_SINK_PY" spans "$1" "$1.times"; }
e2e_sink_onset() { /usr/bin/python3 -c "$E2E_SINK_PY" onset "$1" "$1.times"; }

# ---- A StatusNotifierItem tray: Plasma on X11, and Wayland ------------------------------------
# The icon is reached as the host reaches it, through the item's own D-Bus methods and its
# exported menu (wayland_driver.py): a left click is the host's Activate, a right click its
# ContextMenu (a host that draws the exported menu itself calls that only when it has no menu to
# draw).
if [[ $E2E_VARIANT == plasma ]] || e2e_wayland; then
    E2E_DRIVER=$(dirname "${BASH_SOURCE[0]}")/wayland_driver.py
    e2e_drive() { /usr/bin/python3 "$E2E_DRIVER" "$@"; }
    e2e_tray_icon_docked() { e2e_drive tray-item >/dev/null 2>&1; }
    e2e_click_tray_icon() { # BUTTON
        case $1 in
        1) e2e_drive activate ;;
        3) e2e_drive context-menu ;;
        *) e2e_fail "no tray action for button $1" ;;
        esac
    }
    e2e_tray_menu_choose() { # LABEL N
        e2e_drive menu-click "$1" || e2e_fail "the tray menu has no item $1"
        sleep 0.3
    }
fi

# ---- Wayland -----------------------------------------------------------------------------------
# No tool can send the program input events there: its controls are driven through the
# accessibility bus, its tray item through the item's own D-Bus methods (wayland_driver.py), and
# its windows are seen in the compositor's tree (swaymsg).
if e2e_wayland; then
    # The compositor's views of the program: "ID SHELL BORDER X Y WIDTH HEIGHT TITLE", one a line.
    # Its application id is its desktop entry's where that is installed, else its name.
    e2e_views() {
        swaymsg -t get_tree 2>/dev/null | /usr/bin/python3 -c '
import json, sys
def walk(node):
    if node.get("app_id") in ("org.doduvar.Doduvar", "Doduvar") and node.get("visible"):
        r = node["rect"]
        print(node["id"], node.get("shell"), node.get("border"), r["x"], r["y"], r["width"],
              r["height"], node.get("name") or "")
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))'
    }

    # The compositor's id of the shown main window (the one view of 400 x 254 titled Doduvar).
    e2e_main_window() {
        e2e_views | awk '$6 == 400 && $7 == 254 && $8 == "Doduvar" { print $1; found = 1; exit }
            END { exit !found }'
    }
    e2e_main_window_hidden() { ! e2e_has_main_window; }
    e2e_main_window_normal() { e2e_has_main_window; }

    e2e_box() { e2e_drive windows 2>/dev/null | grep -Fx -m 1 -- "$1"; }
    # The default button: Yes of a question, OK of a message.
    e2e_answer_box() { # TITLE
        e2e_wait_until 10 e2e_box_up "$1" || e2e_fail "no box titled $1"
        e2e_drive press "$1" 是 2>/dev/null || e2e_drive press "$1" 确定 ||
            e2e_fail "the box titled $1 has no 是 or 确定"
    }

    e2e_click_window() { # X Y
        e2e_drive click "$1" "$2" || e2e_fail "nothing to click at $1, $2 of the main window"
        sleep 0.1
    }

    e2e_box_size() { e2e_drive window "$1" | awk '{ printf "%s %s ", $1, $2 }'; }

    e2e_click_spin() { # FIELD up|down COUNT
        local x y
        e2e_spin_arrow "$1" "$2"
        ((${3} > 0)) || return 0
        e2e_drive click-times "$3" "$x" "$y" || e2e_fail "the arrow $2 of field $1 did not step"
    }

    # The file name is put into the dialog's focused file-name field and "打开" pressed.
    e2e_load_ringtone() { # FILE
        e2e_click_window 150 196 # "载入" at 128..172, 185..208
        e2e_wait_until 10 e2e_box_up 打开 || e2e_fail "\"载入\" opened no file dialog"
        sleep 0.3 # its file list and completer settle
        e2e_drive type 打开 "$1" || e2e_fail "the file dialog has no focused file-name field"
        e2e_drive press 打开 打开 || e2e_fail "the file dialog has no button 打开"
        e2e_wait_until 5 e2e_box_gone 打开 || e2e_fail "the file dialog did not take $1"
    }

    # A picture of the view ID (the compositor's).
    e2e_screenshot() { # ID NAME
        local geometry
        geometry=$(e2e_views | awk -v id="$1" '$1 == id { printf "%d,%d %dx%d", $4, $5, $6, $7 }')
        [[ -n $geometry ]] || e2e_fail "no view $1 to take a picture of"
        grim -g "$geometry" "$E2E_ARTIFACTS/$2.png"
    }
fi

# A picture of the view ID (the compositor's), taken by the driver's COMMAND, which is given the
# view's place and size and the picture's file.
e2e_screenshot_by() { # COMMAND ID NAME
    local x y w h
    read -r x y w h <<<"$(e2e_views | awk -v id="$2" '$1 == id { print $4, $5, $6, $7 }')"
    [[ -n $w ]] || e2e_fail "no view $2 to take a picture of"
    e2e_drive "$1" "$x" "$y" "$w" "$h" "$E2E_ARTIFACTS/$3.png"
}

# ---- GNOME Shell on Wayland --------------------------------------------------------------------
# As on sway, but the windows are seen in GNOME Shell's own list and pictured by its screenshots,
# and the program gets a real pointer and keys (Mutter's remote desktop, scripts/testenv): clicks
# on the main window, Return into the boxes. AT-SPI still reads the windows and fills the file
# dialog's name field (a path of Chinese characters has no keys).
if [[ $E2E_VARIANT == gnome ]]; then
    e2e_click_window() { # X Y
        e2e_drive gnome-click "$1" "$2" || e2e_fail "nothing to click at $1, $2 of the main window"
        sleep 0.1
    }

    e2e_click_spin() { # FIELD up|down COUNT
        local x y
        e2e_spin_arrow "$1" "$2"
        ((${3} > 0)) || return 0
        e2e_drive gnome-click "$x" "$y" "$3" || e2e_fail "no arrow $2 of field $1 to click"
    }

    # Keys into the window with the focus: "text:TEXT" (printable ASCII) or key names.
    e2e_keys() { e2e_drive gnome-keys "$@" || e2e_fail "the keys $* could not be sent"; }

    e2e_box_focused() { [[ $(e2e_drive gnome-focused) == "$1"?( — *) ]]; }
    # The default button by the keyboard, as on X11: Return, which the box must receive.
    e2e_answer_box() { # TITLE
        e2e_wait_until 10 e2e_box_up "$1" || e2e_fail "no box titled $1"
        e2e_wait_until 3 e2e_box_focused "$1" ||
            e2e_fail "the box titled $1 has not the keyboard focus: $(e2e_drive gnome-focused) has"
        e2e_keys Return
    }

    e2e_views() { e2e_drive gnome-views 2>/dev/null; }
    e2e_screenshot() { e2e_screenshot_by gnome-screenshot "$@"; } # ID NAME
fi

# ---- Plasma on Wayland -------------------------------------------------------------------------
# As on sway, but the windows are seen in KWin's own list, through a KWin script.
if [[ $E2E_VARIANT == plasma-wayland ]]; then
    e2e_views() { e2e_drive kwin-views 2>/dev/null; }
    e2e_screenshot() { e2e_screenshot_by kwin-screenshot "$@"; } # ID NAME
fi
