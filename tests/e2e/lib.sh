# shellcheck shell=bash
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
e2e_require_environment() {
    if [[ ${DODUVAR_TEST_ENV:-} != 1 || -z ${DISPLAY:-} ]]; then
        echo "SKIP: needs the test environment (scripts/test)"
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

# Prints the id of the program's mapped main window (400 x 254), if there is one.
e2e_main_window() {
    local id
    for id in $(xdotool search --onlyvisible --name '^Doduvar$' 2>/dev/null); do
        if xwininfo -id "$id" | grep -q 'Width: 400' && xwininfo -id "$id" | grep -q 'Height: 254'; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

e2e_has_main_window() { e2e_main_window >/dev/null; }

# True while the program's icon is docked in the tray host.
e2e_tray_icon_docked() {
    local host
    for host in $(xdotool search --class trayer 2>/dev/null); do
        xwininfo -tree -id "$host" 2>/dev/null | grep -q '("doduvar" "doduvar")' && return 0
    done
    return 1
}

e2e_tray_icon_gone() { ! e2e_tray_icon_docked; }

# The id of the message box whose title is TITLE.
e2e_box() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
e2e_box_up() { [[ -n $(e2e_box "$1") ]]; }

# Answers the box titled TITLE with its default button (Yes, or OK).
e2e_answer_box() { # TITLE
    e2e_wait_until 10 e2e_box_up "$1" || e2e_fail "no box titled $1"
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
    for host in $(xdotool search --class trayer 2>/dev/null); do
        xwininfo -tree -id "$host" 2>/dev/null |
            awk '/\("doduvar" "doduvar"\)/ { print $1; exit }' | grep . && return 0
    done
    return 1
}

e2e_click_tray_icon() { # BUTTON
    # No --sync: it waits for a motion that never comes when the pointer is there already.
    xdotool mousemove --window "$(e2e_tray_icon)" 10 10 sleep 0.1 click "$1"
}

# Clicks at a point of the main window, which lies at 50, 50.
e2e_click_window() { # X Y
    xdotool mousemove $((50 + $1)) $((50 + $2)) sleep 0.1 click 1
}

# A popup menu of the program is mapped: an override-redirect window of its own on the root.
e2e_menu_open() {
    local id info
    for id in $(xdotool search --onlyvisible --class doduvar 2>/dev/null); do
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
