#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The README's commands on a machine that lacks packages, as a plain user without sudo:
# scripts/deps names each package once and prints the one command to run as root, and
# scripts/run turns away a display that does not answer before it installs anything. dpkg-query
# is a stand-in that reports nothing installed and records that it was asked; no apt, no sudo.
set -euo pipefail
source_dir=${1:?usage: $0 SOURCE_DIR}

fail() {
    echo "FAIL: $*"
    exit 1
}

work=$(mktemp -d "${TMPDIR:-/tmp}/doduvar-scripts.XXXXXX")
trap 'rm -rf "$work"' EXIT
chmod 0755 "$work"
mkdir "$work/bin" "$work/scripts"
# Copies, which the plain user can read wherever the checkout lies.
cp "$source_dir/scripts/deps" "$source_dir/scripts/run" "$source_dir/scripts/try_env" "$work/scripts"
for tool in bash awk grep sed dirname readlink perl cat; do
    ln -s "$(command -v "$tool")" "$work/bin/$tool"
done
cat >"$work/bin/dpkg-query" <<EOF
#!$(command -v bash)
echo "\$*" >>"$work/asked"
EOF
chmod 0755 "$work/bin/dpkg-query"

# As a plain user: root may always install. Root runs it as nobody.
as_user=()
((EUID != 0)) || as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
run() { # OUT ERR SCRIPT ARG...
    local out=$1 err=$2
    shift 2
    "${as_user[@]}" env -i PATH="$work/bin" HOME="$work" "$@" >"$out" 2>"$err"
}

# Each package once, in every list.
for set in "" --test --try; do
    duplicates=$(bash "$work/scripts/deps" --list $set | sort | uniq -d)
    [[ -z $duplicates ]] || fail "scripts/deps --list $set names twice: $duplicates"
done

status=0
run "$work/out" "$work/err" bash "$work/scripts/deps" --test || status=$?
((status == 1)) || fail "scripts/deps without root or sudo: status $status, not 1"
mapfile -t printed <"$work/out"
wanted="apt-get install --no-install-recommends $(bash "$work/scripts/deps" --list --test |
    paste -sd ' ')"
[[ ${#printed[@]} == 1 && ${printed[0]} == "$wanted" ]] ||
    fail "scripts/deps did not print the one command to run as root: $(cat "$work/out")"
grep -qi installing "$work/err" && fail "scripts/deps says it installs: $(cat "$work/err")"

# A display named but not answering: no X server on this display number, no Wayland socket.
: >"$work/asked"
status=0
run "$work/out" "$work/err" DISPLAY=:7391 WAYLAND_DISPLAY="$work/wayland-0" XDG_RUNTIME_DIR="$work" \
    bash "$work/scripts/run" --try || status=$?
((status == 1)) || fail "scripts/run on a dead display: status $status, not 1"
grep -q 'no graphical display' "$work/err" || fail "scripts/run said: $(cat "$work/err")"
[[ ! -s $work/asked ]] || fail "scripts/run went to scripts/deps before it checked the display"
echo "PASS: scripts/deps and scripts/run on a machine without the packages"
