#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The names the desktop sees, run from the build tree (no desktop entry to be found) and installed
# (the entry in XDG_DATA_DIRS): on Wayland the application id is the program's name, "Doduvar",
# where no entry names it, and the entry's id where one does; on X11 the window class is the one
# the entry's StartupWMClass names, so that a shell finds the entry by it.
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/../e2e/lib.sh"
build=${3:?usage: $0 PROGRAM ARTIFACT_DIR BUILD_DIR}
e2e_require_environment

work=$(mktemp -d "${TMPDIR:-/tmp}/doduvar-names.XXXXXX")
cleanup() {
    e2e_stop_program
    rm -rf "$work"
}
DESTDIR=$work/installed cmake --install "$build" --prefix /usr >/dev/null
mkdir "$work/nothing"
entry=$work/installed/usr/share/applications/org.doduvar.Doduvar.desktop
wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")

# The application id of the shown main window, as the compositor has it.
app_id() {
    if [[ $E2E_VARIANT == gnome ]]; then
        e2e_drive gnome-app-id
        return
    fi
    if [[ $E2E_VARIANT == plasma-wayland ]]; then
        e2e_drive kwin-app-id
        return
    fi
    swaymsg -t get_tree | /usr/bin/python3 -c '
import json, sys
def walk(node):
    r = node.get("rect", {})
    if node.get("name") == "Doduvar" and r.get("width") == 400 and node.get("visible"):
        print(node.get("app_id"))
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))' | head -n 1
}

for case in "uninstalled:$work/nothing:Doduvar" \
    "installed:$work/installed/usr/share:org.doduvar.Doduvar"; do
    IFS=: read -r name data_dirs expected <<<"$case"
    e2e_start_program env XDG_DATA_HOME="$work/nothing" XDG_DATA_DIRS="$data_dirs"
    trap cleanup EXIT
    e2e_wait_until 10 e2e_has_main_window || e2e_fail "$name: no main window"
    if e2e_wayland; then
        got=$(app_id)
        [[ $got == "$expected" ]] || e2e_fail "$name: the application id is $got, not $expected"
    else
        got=$(xprop -id "$(e2e_main_window)" WM_CLASS)
        [[ $got == "WM_CLASS(STRING) = \"doduvar\", \"$wm_class\"" ]] ||
            e2e_fail "$name: $got; the desktop entry's StartupWMClass is $wm_class"
    fi
    kill -TERM "$E2E_PID"
    e2e_wait_exit 5 || e2e_fail "$name: the program did not end on SIGTERM"
    echo "$name: $got"
done
echo "PASS: the desktop's names, installed and uninstalled"
