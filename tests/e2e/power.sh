#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The four immediate power buttons each make one call, at the peer the desktop has for it: 关机,
# 重启 and 注销 at the desktop's session manager (the environment's mock of Plasma's or GNOME's)
# and none at logind; where there is no session manager, at logind (注销: the program's own logind
# session ends). 休眠 goes to logind on every desktop. GNOME's session manager is asked first
# whether an application holds the session open: while none does, 关机 and 重启 go to logind at
# once, with no end-session dialog to wait for.
source "$(dirname "$0")/lib.sh"
e2e_require_environment

logind_log=$DODUVAR_TEST_LOGIND_LOG
manager_log=${DODUVAR_TEST_SESSION_MANAGER_LOG:-/dev/null}
# The calls that end a session or power the machine down, and GNOME's question; not what the
# desktop's own processes ask (GetAll, CanShutdown ...).
logind_calls='^(PowerOff|Reboot|Suspend|Hibernate|GetSessionByPID|Terminate)( |$)'
manager_calls='^(Logout|Shutdown|Reboot|RequestReboot|IsInhibited|logout|logoutAndShutdown|logoutAndReboot)( |$)'

# The calls LOG got after byte OFFSET that match PATTERN, one a line, without time stamps.
calls_since() { # LOG OFFSET PATTERN
    tail -c +$(($2 + 1)) "$1" | cut -d ' ' -f 2- | grep -E "$3" || true
}

# Clicks the button at X, Y and checks that exactly the calls named reach each peer: the session
# manager's and logind's, each a list joined by ", " (empty: none).
expect_calls() { # WHAT X Y MANAGER_CALLS LOGIND_CALLS
    local what=$1 want_manager=${4//, /,} want_logind=${5//, /,} manager_at logind_at manager logind
    manager_at=$(stat -c %s "$manager_log")
    logind_at=$(stat -c %s "$logind_log")
    e2e_click_window "$2" "$3"
    arrived() {
        manager=$(calls_since "$manager_log" "$manager_at" "$manager_calls" | paste -sd ,)
        logind=$(calls_since "$logind_log" "$logind_at" "$logind_calls" | paste -sd ,)
        [[ $manager == "$want_manager" && $logind == "$want_logind" ]]
    }
    e2e_wait_until 10 arrived || true
    sleep 1.5 # a second call would come now
    arrived || e2e_fail "$what: the session manager got [${manager//,/, }] (expected [$4])," \
        "logind [${logind//,/, }] (expected [$5])"
    echo "$what: session manager [$4], logind [$5]"
}

e2e_start_program
e2e_wait_until 10 e2e_has_main_window || e2e_fail "the main window was not mapped"
# The buttons of "立即执行": 关机 276..332 × 160..182, 重启 338..394 × 160..182, 注销 276..332 ×
# 184..208, 休眠 338..394 × 184..208.
case $E2E_VARIANT in
plasma*)
    expect_calls 关机 304 171 logoutAndShutdown ''
    expect_calls 重启 366 171 logoutAndReboot ''
    expect_calls 注销 304 196 logout ''
    ;;
gnome)
    expect_calls "关机, nothing holds the session" 304 171 'IsInhibited 1' 'PowerOff True'
    expect_calls "重启, nothing holds the session" 366 171 'IsInhibited 1' 'Reboot True'
    # An application holds the session open (a document not saved): GNOME's dialog will name it.
    dbus-send --session --print-reply --dest=org.gnome.SessionManager /org/gnome/SessionManager \
        org.freedesktop.DBus.Properties.Set string:org.gnome.SessionManager \
        string:InhibitedActions variant:uint32:1 >/dev/null ||
        e2e_fail "the mock session manager took no inhibitor"
    expect_calls "关机, the session held open" 304 171 'IsInhibited 1, Shutdown' ''
    expect_calls "重启, the session held open" 366 171 'IsInhibited 1, Reboot' ''
    expect_calls 注销 304 196 'Logout 1' ''
    ;;
*)
    expect_calls 关机 304 171 '' 'PowerOff True'
    expect_calls 重启 366 171 '' 'Reboot True'
    expect_calls 注销 304 196 '' "GetSessionByPID $E2E_PID, Terminate"
    ;;
esac
expect_calls 休眠 366 196 '' 'Suspend True'

kill -TERM "$E2E_PID"
e2e_wait_exit 5 || e2e_fail "the program did not end on SIGTERM"
[[ $E2E_STATUS == 0 ]] || e2e_fail "exit status $E2E_STATUS"
echo "PASS: each power button made one call, at the desktop's peer for it"
