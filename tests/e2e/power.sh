#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# "关机" of the "操作：" group asks logind (the mock) to power off, once for one click.
source "$(dirname "$0")/lib.sh"
e2e_require_environment

e2e_start_program
e2e_wait_until 10 e2e_has_main_window || e2e_fail "the main window was not mapped"
calls() { cut -d ' ' -f 2- "$DODUVAR_TEST_LOGIND_LOG" | grep -c '^PowerOff' || true; }
before=$(calls)
e2e_click_window 304 171 # "关机" at 276..332, 160..182
reached() { (($(calls) > before)); }
e2e_wait_until 5 reached || e2e_fail "\"关机\" did not reach logind"
sleep 1.5 # a second call would come now
(($(calls) == before + 1)) || e2e_fail "one click made $(($(calls) - before)) PowerOff calls"
tail -n 1 "$DODUVAR_TEST_LOGIND_LOG" | grep -q 'PowerOff True' ||
    e2e_fail "not an interactive PowerOff: $(tail -n 1 "$DODUVAR_TEST_LOGIND_LOG")"

kill -TERM "$E2E_PID"
e2e_wait_exit 5 || e2e_fail "the program did not end on SIGTERM"
[[ $E2E_STATUS == 0 ]] || e2e_fail "exit status $E2E_STATUS"
echo "PASS: 关机 reached the mock logind once"
