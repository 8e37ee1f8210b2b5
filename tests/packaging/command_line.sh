#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The program's command line: --help and --version print and end with no display and no bus, and
# load no plugin and connect no socket on the way; a wrong option or a stray argument gets one
# line on standard error and status 2; Qt's own options still start the program.
set -euo pipefail
program=${1:?usage: $0 PROGRAM VERSION}
version=${2:?usage: $0 PROGRAM VERSION}

fail() {
    echo "FAIL: $*"
    exit 1
}

work=$(mktemp -d "${TMPDIR:-/tmp}/doduvar-command-line.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Runs the program with ARGS in an empty environment, tracing its sockets and the files it opens.
# Sets status; the output is in $work/out, $work/err, $work/trace.
bare_run() { # ARG...
    status=0
    env -i PATH=/usr/bin:/bin strace -f -qq -e trace=connect,openat -o "$work/trace" \
        "$program" "$@" >"$work/out" 2>"$work/err" || status=$?
}

touched_nothing() { # WHAT
    ! grep -E '^[0-9]+ +connect\(' "$work/trace" ||
        fail "$1 connected a socket: $(grep -m1 connect "$work/trace")"
    ! grep -E 'openat\(.*/(plugins|platforms)/' "$work/trace" ||
        fail "$1 loaded a plugin: $(grep -m1 -E 'plugins|platforms' "$work/trace")"
}

for option in --help -h; do
    bare_run "$option"
    ((status == 0)) || fail "$option: status $status: $(cat "$work/err")"
    grep -q '^Usage: doduvar \[options\]$' "$work/out" || fail "$option printed: $(cat "$work/out")"
    grep -q -- '--version' "$work/out" || fail "$option does not name --version"
    [[ ! -s $work/err ]] || fail "$option wrote to standard error: $(cat "$work/err")"
    touched_nothing "$option"
done

for option in --version -v; do
    bare_run "$option"
    ((status == 0)) || fail "$option: status $status"
    [[ $(cat "$work/out") == "doduvar $version" ]] || fail "$option printed: $(cat "$work/out")"
    touched_nothing "$option"
done

for wrong in --frob -x --help=yes stray -session; do
    bare_run "$wrong"
    ((status == 2)) || fail "$wrong: status $status, not 2"
    [[ ! -s $work/out ]] || fail "$wrong wrote to standard output: $(cat "$work/out")"
    (($(wc -l <"$work/err") == 1)) || fail "$wrong: not one line: $(cat "$work/err")"
    grep -q '^doduvar: ' "$work/err" || fail "$wrong: $(cat "$work/err")"
    touched_nothing "$wrong"
done
bare_run --frob
grep -q -- 'unknown option: --frob' "$work/err" || fail "the error does not name the option as typed"

# Qt's own options go on to the application object; only inside the test environment, whose buses
# are private.
if [[ ${DODUVAR_TEST_ENV:-} == 1 ]]; then
    status=0
    timeout --preserve-status -s TERM 3 "$program" -platform offscreen -reverse \
        >"$work/out" 2>"$work/err" || status=$?
    ((status == 0)) || fail "-platform offscreen -reverse: status $status: $(cat "$work/err")"
fi
echo "PASS: --help, --version and wrong options"
