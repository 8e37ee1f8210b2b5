#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A shutdown armed inside the very second it sets is requested in that second, not a day later:
# the heartbeat beats once a second, and once more as soon as the trigger starts. The seconds
# field is set a little ahead and "启动" clicked; once that second has begun, the confirmation is
# answered, which arms it, and the shut-down call (PowerOff at the mock logind, or the desktop's
# own at its session manager) must come before the second ends. The program's wall clock is
# shifted by whole seconds (libfaketime) to 00:00:00 at the start, as in alarm.sh.
source "$(dirname "$0")/lib.sh"
e2e_require_environment
log=${E2E_POWER_OFF_LOG:?the test environment names no log of the shut-down call}

mark=$(stat -c %s "$log")
# The real times of the shut-down calls since the mark, one a line.
power_offs() {
    tail -c +$((mark + 1)) "$log" | awk -v call="$E2E_POWER_OFF_CALL" '$2 == call { print $1 }'
}
powered_off() { [[ -n $(power_offs) ]]; }
faked_before() { awk -v now="$(e2e_faked_seconds)" -v t="$1" 'BEGIN { exit !(now < t) }'; }
before() { awk -v t="$1" -v end="$2" 'BEGIN { exit !(t < end) }'; } # TIME END
powered_off_or_past() { powered_off || e2e_past "$1"; }              # END

# A box titled 提示： is up, and it is not the one of size SIZE.
other_box_up() { # SIZE
    local size
    e2e_box_up '提示：' || return 1
    size=$(e2e_box_size '提示：' 2>/dev/null) || return 1
    [[ -n $size && $size != "$1" ]]
}
no_box() { e2e_box_gone '提示：'; }

# Cancels the armed shutdown: the question, answered Yes, and the message that it was cancelled
# which follows it (a box of the same title and another size), answered OK.
cancel() {
    local question
    e2e_click_window 305 53 # "取消"
    e2e_wait_until 10 e2e_box_up '提示：' || e2e_fail "\"取消\" asked nothing"
    question=$(e2e_box_size '提示：')
    e2e_answer_box '提示：'
    e2e_wait_until 10 other_box_up "$question" || e2e_fail "no message that the shutdown was cancelled"
    e2e_answer_box '提示：'
    e2e_wait_until 10 no_box || e2e_fail "the message that the shutdown was cancelled stays"
}

e2e_shift_to_midnight
e2e_start_shifted_program
e2e_wait_until 10 e2e_has_main_window || e2e_fail "the main window was not mapped"
window=$(e2e_main_window)

# The seconds field is set a little ahead and "启动" clicked; once that second has begun, the
# confirmation is answered, which arms it. Whether the confirmation closed inside the second
# decides what the check needs: closed well inside it (0.2 s before its end, seen from here), the
# PowerOff must come within it; closed later than that, or not seen closing in time, the second is
# over before anything can be told: the shutdown is cancelled and the time set further ahead.
set=0
for attempt in 1 2 3; do
    ahead=$(awk -v now="$(e2e_faked_seconds)" -v set="$set" -v c="$E2E_CLICK_SECONDS" \
        'BEGIN { s = int(now + c * 3) + 2; print (s > set ? s : set + 1) }')
    ((ahead <= 59)) || e2e_fail "the faked clock ran past 00:00:59 before the time was set"
    e2e_click_spin 6 up $((ahead - set))
    set=$ahead
    faked_before "$set" || {
        echo "note: the clicks took past 00:00:$set; setting it further ahead" >&2
        continue
    }
    end=$((E2E_MIDNIGHT + set + 1)) # the real end of the set second
    e2e_click_window 305 53 # "启动" at 279..331, 37..69
    e2e_wait_until 10 e2e_box_up '提示：' || e2e_fail "\"启动\" showed no confirmation"
    e2e_wait_until 5 e2e_past "$((E2E_MIDNIGHT + set)).05" || e2e_fail "the clock does not move"
    e2e_answer_box '提示：'
    e2e_wait_until 10 no_box || e2e_fail "the confirmation stays"
    closed=$EPOCHREALTIME
    armed=$(e2e_faked_seconds)
    e2e_wait_until 5 powered_off_or_past "$end" || e2e_fail "the clock does not move"
    if powered_off && before "$(power_offs | head -n 1)" "$end"; then break; fi
    before "$closed" "$(awk -v end="$end" 'BEGIN { printf "%.6f", end - 0.2 }')" &&
        e2e_fail "no $E2E_POWER_OFF_CALL within 00:00:$set, armed at 00:00:$armed"
    ((attempt < 3)) || e2e_fail "the confirmation could not be answered inside the set second"
    echo "note: armed at 00:00:$armed, too late for 00:00:$set; cancelling and setting it further ahead" >&2
    cancel
    mark=$(stat -c %s "$log")
done

first=$(power_offs | head -n 1)
printf '    set 00:00:%02d, armed at 00:00:%s, %s at %s, the second ends at %s\n' \
    "$set" "$armed" "$E2E_POWER_OFF_CALL" "$first" "$end"
e2e_screenshot "$window" armed_inside_the_second

kill -TERM "$E2E_PID"
e2e_wait_exit 5 || e2e_fail "a termination signal did not end the program"
[[ $E2E_STATUS == 0 ]] || e2e_fail "exit status $E2E_STATUS after SIGTERM"
echo "PASS: armed inside the set second, $E2E_POWER_OFF_CALL requested within it"
