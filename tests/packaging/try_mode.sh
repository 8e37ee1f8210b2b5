#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# `scripts/run --try` as the README tells it, on a bare display (an X server without a login
# session, so no XDG_RUNTIME_DIR): the environment of scripts/try_env, the program on the test
# environment's display, a click on 关机. What it prints is what the README says: the session
# manager asked whether an application holds the session open, then PowerOff at the mock logind;
# and the program warns of no missing runtime directory.
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/../e2e/lib.sh"
source_dir=${3:?usage: $0 PROGRAM ARTIFACT_DIR SOURCE_DIR}
e2e_require_environment x11

work=$(mktemp -d "${TMPDIR:-/tmp}/doduvar-try.XXXXXX")
unset XDG_RUNTIME_DIR
# shellcheck source=scripts/try_env
source "$source_dir/scripts/try_env"
cleanup() {
    e2e_stop_program
    try_env_stop
    rm -rf "$work"
}
trap cleanup EXIT
try_env_start 2>"$work/printed"
e2e_start_program 2>"$work/program.err"
trap cleanup EXIT
e2e_wait_until 10 e2e_has_main_window || e2e_fail "no main window"
e2e_click_window 304 171 # "关机" of the "操作：" group
powered_off() { grep -q 'PowerOff' "$work/printed"; }
e2e_wait_until 5 powered_off || e2e_fail "关机 printed: $(cat "$work/printed")"
sleep 1 # anything more would come now
expected="doduvar --try: would have called IsInhibited 1
doduvar --try: would have called PowerOff True"
[[ $(cat "$work/printed") == "$expected" ]] ||
    e2e_fail "关机 printed, unlike the README: $(cat "$work/printed")"
kill -TERM "$E2E_PID"
e2e_wait_exit 5 || e2e_fail "the program did not end on SIGTERM"
! grep -q XDG_RUNTIME_DIR "$work/program.err" ||
    e2e_fail "on a bare display: $(grep XDG_RUNTIME_DIR "$work/program.err")"
echo "PASS: 关机 under --try prints what the README says, and nothing about XDG_RUNTIME_DIR"
