# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Helpers of the process-level fault cases, on top of the end-to-end helpers: the built program
# under the test environment (scripts/testenv), driven with xdotool like a person would.

# shellcheck source=tests/e2e/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
# They drive the program with xdotool: X11 only.
if [[ $E2E_VARIANT != x11 ]]; then
    echo "SKIP: the fault scripts run on X11"
    exit 77
fi

# shellcheck disable=SC2034 # used by the scripts that source this file
FAULTS_REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# The multi-threaded variant of Debian's libfaketime, for any architecture (the program has threads).
# shellcheck disable=SC2034
FAULTS_LIBFAKETIME=$(compgen -G '/usr/lib/*/faketime/libfaketimeMT.so.1' | head -n 1 || true)
FAULTS_CLEANUPS=()

# A command, with its arguments as they are now, to run at exit: newest first, after the program
# has been stopped.
faults_at_exit() { # COMMAND [ARGUMENT...]
    local quoted
    quoted=$(printf '%q ' "$@")
    FAULTS_CLEANUPS=("$quoted" "${FAULTS_CLEANUPS[@]}")
}
# Ends a process that the test started: PID.
faults_stop() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
_faults_exit() {
    e2e_stop_program
    local step
    for step in "${FAULTS_CLEANUPS[@]}"; do eval "$step" 2>/dev/null || true; done
}
trap _faults_exit EXIT

faults_start_program() { # [PREFIX COMMAND...]
    e2e_start_program "$@"
    trap _faults_exit EXIT # in place of the end-to-end helpers' own, which it includes
    e2e_wait_until 15 e2e_has_main_window || e2e_fail "the main window was not mapped"
}

# --- The clock ------------------------------------------------------------------------------

# A picture of the clock field 编辑框3: in "时间：" at (4, 77) of the window, at (65, 41), 163 x 24.
faults_clock_picture() { # NAME
    local window
    # Without a window, import would wait for a click to choose one.
    window=$(e2e_main_window) || return 1
    import -window "$window" -crop 163x24+69+118 +repage "$E2E_ARTIFACTS/$1.png"
}

faults_same_picture() { # NAME NAME
    local differing
    differing=$(compare -metric AE "$E2E_ARTIFACTS/$1.png" "$E2E_ARTIFACTS/$2.png" null: 2>&1) ||
        true
    [[ $differing == 0 ]]
}

# The clock still ticks: two pictures of the clock field taken more than a second apart differ.
faults_clock_ticks() { # NAME
    local deadline=$((SECONDS + 10))
    faults_clock_picture "$1-before" || return 1
    sleep 1.1
    until faults_clock_picture "$1-after" && ! faults_same_picture "$1-before" "$1-after"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.3
    done
}

# The program's wall clock, moved by the test: libfaketime gives the program a wall clock that runs
# a relative offset from the real one, read from a timestamp file on every reading
# (FAKETIME_NO_CACHE=1); the monotonic clock stays real. Date-times are local, in the time zone of
# the program (the environment's TZ, or the TZ the script exports).
faults_clock_file=$E2E_ARTIFACTS/faketime.rc
# The environment that gives a program that clock.
faults_shifted_clock() {
    echo LD_PRELOAD="$FAULTS_LIBFAKETIME" FAKETIME_TIMESTAMP_FILE="$faults_clock_file" \
        FAKETIME_NO_CACHE=1 FAKETIME_DONT_FAKE_MONOTONIC=1 NO_FAKE_STAT=1
}
# Puts the program's clock at DATE-TIME now; sets FAULTS_OFFSET (seconds ahead of the real clock).
faults_set_program_clock() { # "YYYY-MM-DD hh:mm:ss"
    FAULTS_OFFSET=$(($(date -d "$1" +%s) - $(date +%s)))
    mkdir -p "$E2E_ARTIFACTS"
    printf '%+d\n' "$FAULTS_OFFSET" >"$faults_clock_file.new"
    mv -f "$faults_clock_file.new" "$faults_clock_file"
}
# The program's clock has passed DATE-TIME.
faults_program_clock_past() { (($(date +%s) + FAULTS_OFFSET > $(date -d "$1" +%s))); }

# --- The schedule ---------------------------------------------------------------------------

# What the spin fields show; all start at 00.
declare -A FAULTS_FIELD=([hour]=0 [minute]=0 [second]=0)

# Steps a spin field to VALUE with the Up or Down key, the shorter way round. Keys rather than
# the arrows: an arrow held down repeats, and on a busy machine a click can last long enough.
faults_set_field() { # hour|minute|second VALUE
    local x size=60 value=$((10#$2)) steps key=Up
    case $1 in
    hour) x=36 size=24 ;;
    minute) x=124 ;;
    second) x=212 ;;
    esac
    steps=$(((value - FAULTS_FIELD[$1] + size) % size))
    if ((steps > size / 2)); then
        steps=$((size - steps))
        key=Down
    fi
    if ((steps > 0)); then
        # No window manager gives the window the keyboard: the test does.
        xdotool windowfocus --sync "$(e2e_main_window)"
        e2e_click_window "$x" 53
        xdotool key --delay 20 --repeat "$steps" "$key"
    fi
    FAULTS_FIELD[$1]=$value
}

faults_click_start_cancel() { e2e_click_window 305 53; } # 按钮1, "启动" / "取消"

# Arms the checked mode for the time of day EPOCH (in seconds) on the program's clock, which runs
# OFFSET seconds ahead of the real one; fails if that time has come before the arming is done.
faults_arm_at() { # EPOCH [OFFSET]
    local at=$1 offset=${2:-0}
    faults_set_field hour "$(date -d "@$at" +%H)"
    faults_set_field minute "$(date -d "@$at" +%M)"
    faults_set_field second "$(date -d "@$at" +%S)"
    faults_click_start_cancel
    faults_answer_box '提示：'
    (($(date +%s) + offset < at)) ||
        e2e_fail "arming for $(date -d "@$at" +%T) took until after it: the machine is too slow"
}

# Arms the checked mode for SECONDS from now.
faults_arm_in() { # SECONDS
    FAULTS_ARMED_AT=$(($(date +%s) + $1))
    faults_arm_at "$FAULTS_ARMED_AT"
}

faults_no_box() { ! e2e_box_up "$1"; }

_faults_window_gone() { ! xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }

# Answers the box titled TITLE with its default button (Yes, or OK) or with KEY, and waits until
# that box is gone, so that a box of the same title that follows is not mistaken for it.
faults_answer_box() { # TITLE [KEY]
    local box
    e2e_wait_until 10 e2e_box_up "$1" || e2e_fail "no box titled $1"
    box=$(e2e_box "$1")
    xdotool windowfocus --sync "$box" key "${2:-Return}"
    e2e_wait_until 5 _faults_window_gone "$box" || e2e_fail "the box titled $1 did not close"
}

# The schedule is still armed: 按钮1 reads "取消", so a click asks whether to cancel; the question
# is answered No (Escape) and the schedule stays.
faults_still_armed() {
    faults_click_start_cancel
    e2e_wait_until 10 e2e_box_up '提示：' || e2e_fail "按钮1 asked nothing: the schedule is not armed"
    faults_answer_box '提示：' Escape
}

# --- The mock logind of the test environment --------------------------------------------------

# Calls that the shared mock logind receives from now on count.
faults_logind_mark() { FAULTS_LOGIND_MARK=$(stat -c %s "$DODUVAR_TEST_LOGIND_LOG"); }
faults_logind_count() { # CALL: how often it came since the mark
    tail -c +$((FAULTS_LOGIND_MARK + 1)) "$DODUVAR_TEST_LOGIND_LOG" | cut -d ' ' -f 2- |
        grep -cxF "$1" || true
}
faults_logind_called() { # CALL [TIMES]
    (($(faults_logind_count "$1") >= ${2:-1}))
}

# --- The ringtone, the sound server and the file dialog ------------------------------------------

faults_make_ringtone() { # PATH SECONDS
    ffmpeg -nostdin -loglevel error -y -f lavfi -i "sine=frequency=440:duration=$2" \
        -c:a libmp3lame "$1" || e2e_fail "ffmpeg could not make $1"
}

# The program's process: PID, or a child of it (when PID is a wrapper such as strace).
faults_program_pid() { # PID
    local child
    child=$(ps -o pid= --ppid "$1" | tr -d ' ' | head -n 1)
    echo "${child:-$1}"
}

# The program PID has a stream at the sound server.
faults_sounding() { # PID
    pactl list sink-inputs 2>/dev/null | grep -qF "application.process.id = \"$1\""
}
faults_silent() { ! faults_sounding "$1"; }

# Qt's own open-file dialog of the program.
faults_file_dialog() {
    local id
    for id in $(e2e_search --onlyvisible --class doduvar); do
        [[ $(xdotool getwindowname "$id" 2>/dev/null) == 打开* ]] && { echo "$id"; return 0; }
    done
    return 1
}
faults_file_dialog_up() { faults_file_dialog >/dev/null; }
faults_file_dialog_gone() { ! faults_file_dialog_up; }

# "载入", then the file's full path typed into the dialog's file-name field and Return.
faults_load_ringtone() { # PATH
    e2e_click_window 150 196
    e2e_wait_until 10 faults_file_dialog_up || e2e_fail "\"载入\" opened no file dialog"
    sleep 0.3
    xdotool windowfocus --sync "$(faults_file_dialog)" type --delay 10 "$1"
    xdotool key Return
    e2e_wait_until 10 faults_file_dialog_gone || e2e_fail "the file dialog did not close"
}

faults_choose_alarm_mode() { e2e_click_window 368 116; } # 单选框6 "闹钟"

# With a ringtone loaded: the alarm armed SECONDS ahead must sound from PID, and "关闭" silence it.
faults_alarm_sounds_and_stops() { # PID SECONDS
    faults_choose_alarm_mode
    faults_arm_in "$2"
    e2e_wait_until 20 faults_sounding "$1" || e2e_fail "the alarm did not sound"
    e2e_click_window 210 196 # 关闭
    e2e_wait_until 10 faults_silent "$1" || e2e_fail "关闭 did not silence the alarm"
}
