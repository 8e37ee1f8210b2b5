#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The alarm from end to end. A ringtone whose path holds spaces and Chinese characters is loaded
# through the real file dialog of "载入"; with "闹钟" checked and a time a few seconds ahead set
# with the seconds arrow, "启动" and the confirmation arm it. The null sink sounds from the set
# second on, not before; "关闭" silences it for good and leaves the schedule idle: "启动" then
# confirms a new arming (a question would come if it still read "取消"). On Wayland the tray
# menu's "关闭闹钟" (through dbusmenu) silences it in place of "关闭". A termination signal
# ends the program with status 0. The program's wall clock is shifted by whole seconds
# (libfaketime) to 00:00:00 at the start, so that the set time is a few clicks away.
source "$(dirname "$0")/lib.sh"
e2e_require_environment
for tool in ffmpeg parec; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is missing (scripts/deps --test)"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/doduvar-alarm.XXXXXX")
trap 'rm -rf -- "$work"' EXIT
ringtone="$work/铃声 目录/闹钟 铃声.mp3"
mkdir "$work/铃声 目录"
ffmpeg -v error -nostdin -f lavfi -i sine=frequency=440:duration=2 -c:a libmp3lame "$ringtone" ||
    e2e_fail "ffmpeg could not make the ringtone"
recording=$work/sink.raw

e2e_shift_to_midnight
e2e_start_shifted_program
trap 'e2e_stop_program; e2e_stop_recording; rm -rf -- "$work"' EXIT
e2e_wait_until 10 e2e_has_main_window || e2e_fail "the main window was not mapped"
window=$(e2e_main_window)

e2e_load_ringtone "$ringtone"
sleep 0.3
e2e_screenshot "$window" alarm_ringtone_loaded # the path shows in 编辑框1
e2e_click_window 368 116                      # "闹钟" at 344..392, 108..124
e2e_start_recording "$recording"

box_size() { e2e_box_size '提示：'; }

# Set the seconds so far ahead that the clicks and the confirmation are done before they come;
# should the machine be slower than that, "关闭" disarms and the time goes further ahead.
set=0
for attempt in 1 2 3; do
    ahead=$(awk -v now="$(e2e_faked_seconds)" -v set="$set" -v c="$E2E_CLICK_SECONDS" \
        'BEGIN { s = int((now + 2.5 + c * set) / (0.97 - c)) + 1; print (s > set ? s : set + 1) }')
    ((ahead <= 59)) || e2e_fail "the faked clock ran past 00:00:59 before the time was set"
    e2e_click_spin 6 up $((ahead - set))
    set=$ahead
    e2e_click_window 305 53 # "启动" at 279..331, 37..69
    e2e_wait_until 10 e2e_box_up '提示：' || e2e_fail "arming showed no confirmation"
    confirmation=$(box_size)
    e2e_answer_box '提示：'
    awk -v now="$(e2e_faked_seconds)" -v set="$set" 'BEGIN { exit !(now < set - 0.3) }' && break
    ((attempt < 3)) || e2e_fail "the time could not be set ahead of the faked clock"
    echo "note: armed too late for 00:00:$set; disarming and setting it further ahead" >&2
    e2e_click_window 210 196 # "关闭" at 188..232, 185..208
    # It may have rung meanwhile: listen afresh.
    e2e_stop_recording
    e2e_start_recording "$recording"
done
target=$((E2E_MIDNIGHT + set)) # the real start of the set second

e2e_wait_until $((set + 10)) e2e_sink_sounding "$recording" || e2e_fail "the alarm was not heard"
e2e_screenshot "$window" alarm_ringing
if e2e_wayland; then
    # Through the tray this time: the exported menu offers "关闭闹钟" while the alarm rings.
    stop_offered() { e2e_drive menu | grep -qx 关闭闹钟; }
    stop_withdrawn() { ! stop_offered; }
    stop_offered || e2e_fail "the ringing alarm offers no 关闭闹钟 in the tray menu"
    e2e_drive menu-click 关闭闹钟 || e2e_fail "the tray menu has no item 关闭闹钟"
    # The item's event has reached the program: from here on it must fall silent.
    stopped=$EPOCHREALTIME
    e2e_wait_until 5 stop_withdrawn || e2e_fail "关闭闹钟 stays in the tray menu"
else
    e2e_click_window 210 196 # "关闭"
    # The click has reached the display server: from here on it must fall silent.
    stopped=$EPOCHREALTIME
fi
e2e_wait_until 5 e2e_sink_silent "$recording" || e2e_fail "\"关闭\" did not silence the alarm"
# The rest of the set second, when the trigger still compares equal, and a little more.
e2e_wait_until 5 e2e_past "$((target + 2))" || e2e_fail "the clock does not move"
e2e_stop_recording

spans=$(e2e_sink_spans "$recording")
printf '    set 00:00:%02d, its real start %s, "关闭" at %s\n' "$set" "$target" "$stopped"
while IFS= read -r span; do echo "    sink: $span"; done <<<"$spans"
awk -v target="$target" -v stopped="$stopped" '
    NR == 1 { next } # the time base
    { ++n }
    n == 1 && $1 > target + 1 { printf "heard only %.3f s after the set second began\n", $1 - target; bad = 1 }
    $1 < target - 0.25 { printf "sounding %.3f s before the set second\n", target - $1; bad = 1 }
    $2 > stopped + 0.5 { printf "still sounding %.3f s after \"关闭\"\n", $2 - stopped; bad = 1 }
    END { if (n == 0) { print "no sound in the recording"; bad = 1 }; exit bad }' \
    <<<"$spans" >"$work/faults" || e2e_fail "$(cat "$work/faults")"

# Idle again: "启动" arms anew and confirms; were it still "取消", a (larger) question would come.
e2e_click_window 305 53
e2e_wait_until 10 e2e_box_up '提示：' || e2e_fail "\"启动\" showed no box after \"关闭\""
[[ $(box_size) == "$confirmation" ]] ||
    e2e_fail "\"启动\" asked something else than the confirmation ($(box_size)vs $confirmation)"
e2e_answer_box '提示：'

kill -TERM "$E2E_PID"
e2e_wait_exit 5 || e2e_fail "a termination signal did not end the program"
[[ $E2E_STATUS == 0 ]] || e2e_fail "exit status $E2E_STATUS after SIGTERM"
echo "PASS: ringtone loaded through the dialog, heard at the set second, silenced by 关闭, idle again"
