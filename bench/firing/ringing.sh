# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Ringing, a part of bench/firing/run (sourced by it, with its helpers): the cost of an alarm
# that sounds, beside paplay (pulseaudio-utils) playing the same MP3 to the same null sink.
# BENCH_RINGING_RUNS (3) times in turn, BENCH_RINGING_SECONDS (20) each, 2 s after the sound began:
#   doduvar  the program's sound thread ("doduvar-sound"): CPU from its schedstat, wake-ups as
#            its context switches (voluntary and not) a second;
#   paplay   the whole paplay process, the same way.
# Prints every run, then the medians and the ratio of the CPU figures.
# shellcheck disable=SC2154 # pid and work are bench/firing/run's

ringing_runs=${BENCH_RINGING_RUNS:-3}
ringing_seconds=${BENCH_RINGING_SECONDS:-20}

# "CPU_NS SWITCHES" of the threads of PID named NAME (all its threads for an empty NAME).
_ringing_sample() { # PID NAME
    local task cpu=0 switches=0 ns s
    for task in "/proc/$1/task/"*; do
        [[ -z $2 || $(cat "$task/comm" 2>/dev/null) == "$2" ]] || continue
        read -r ns _ <"$task/schedstat" 2>/dev/null || continue
        s=$(awk '/^(non)?voluntary_ctxt_switches:/ { n += $2 } END { print n + 0 }' \
            "$task/status" 2>/dev/null) || continue
        cpu=$((cpu + ns))
        switches=$((switches + s))
    done
    echo "$cpu $switches"
}

# "CPU_PERCENT_OF_A_CORE WAKEUPS_PER_SECOND" of those threads over SECONDS.
_ringing_measure() { # PID NAME SECONDS
    local before after from to
    before=$(_ringing_sample "$1" "$2")
    from=$EPOCHREALTIME
    sleep "$3"
    after=$(_ringing_sample "$1" "$2")
    to=$EPOCHREALTIME
    awk -v a="$before" -v b="$after" -v from="$from" -v to="$to" 'BEGIN {
        split(a, x); split(b, y); d = to - from
        printf "%.4f %.2f\n", (y[1] - x[1]) / d / 1e7, (y[2] - x[2]) / d }'
}

# Appends "doduvar CPU WAKEUPS" and "paplay CPU WAKEUPS" to $work/ringing.
ringing_run() { # RINGTONE
    local player
    alarm_setup "$1" "$work/ringing.raw"
    wait_past_set 2
    stop_recording
    grep -qx doduvar-sound "/proc/$pid/task/"*/comm || die "the program has no doduvar-sound thread"
    echo "doduvar $(_ringing_measure "$pid" doduvar-sound "$ringing_seconds")" >>"$work/ringing"
    stop_program
    rm -f -- "$work/ringing.raw" "$work/ringing.raw.times"
    paplay "$1" &
    player=$!
    track "$player"
    sleep 2
    echo "paplay $(_ringing_measure "$player" "" "$ringing_seconds")" >>"$work/ringing"
    stop_one "$player"
}

ringing_all() { # RINGTONE (of more than BENCH_RINGING_SECONDS + 2 s)
    local i
    command -v paplay >/dev/null || die "paplay is missing (scripts/deps --test)"
    echo "ringing (闹钟 against paplay, ${ringing_seconds} s each): who CPU-% wake-ups/s"
    for ((i = 1; i <= ringing_runs; i++)); do ringing_run "$1"; done
    sed 's/^/  /' "$work/ringing"
}

ringing_summary() {
    awk '
        function median(list, n,   i, j, t) {
            for (i = 2; i <= n; i++) for (j = i; j > 1 && list[j - 1] > list[j]; j--) {
                t = list[j]; list[j] = list[j - 1]; list[j - 1] = t }
            return n % 2 ? list[(n + 1) / 2] : (list[n / 2] + list[n / 2 + 1]) / 2
        }
        $1 == "doduvar" { dc[++d] = $2; dw[d] = $3 }
        $1 == "paplay" { pc[++p] = $2; pw[p] = $3 }
        END {
            c = median(dc, d); w = median(dw, d); pcm = median(pc, p); pwm = median(pw, p)
            printf "ringing: sound thread %.2f wake-ups/s, %.3f %% CPU; paplay %.2f wake-ups/s, %.3f %% CPU; CPU %.2fx paplay (aims: <= 4 wake-ups/s, <= 0.6x)\n",
                w, c, pwm, pcm, (pcm > 0 ? c / pcm : 0)
        }' "$work/ringing"
}
