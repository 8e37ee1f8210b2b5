#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The test environment works for a plain user too (root runs this as nobody), on both desktops,
# and writes nothing outside its own folder: the home directory it is given stays empty after a
# sound client has played through it, and nothing it started outlives it.
set -euo pipefail
source_dir=${1:?usage: $0 SOURCE_DIR}

fail() {
    echo "FAIL: $*"
    exit 1
}

work=$(mktemp -d "${TMPDIR:-/tmp}/doduvar-plain-user.XXXXXX")
trap 'rm -rf "$work"' EXIT
chmod 0755 "$work"
# A copy, which the plain user can read wherever the checkout lies.
cp "$source_dir/scripts/testenv" "$work/testenv"
mkdir "$work/home" "$work/tmp"
as_user=()
if ((EUID == 0)); then
    chown 65534:65534 "$work/home" "$work/tmp"
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi

for variant in x11 wayland; do
    status=0
    # shellcheck disable=SC2016 # the inner script's own variables
    "${as_user[@]}" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME="$work/home" \
        TMPDIR="$work/tmp" bash -c '
        eval "$(bash "$1/testenv" start "$2")" || exit 3
        # A sound client, as the program is one: it connects, plays, and goes.
        pacat --raw --format=s16le --rate=44100 --channels=2 </dev/zero & client=$!
        sleep 0.5
        kill "$client"
        wait "$client"
        bash "$1/testenv" stop' plain-user "$work" "$variant" >"$work/log" 2>&1 || status=$?
    ((status == 0)) ||
        fail "$variant as a plain user: status $status: $(tail -n 20 "$work/log")"
    left=$(find "$work/home" "$work/tmp" -mindepth 1 | head -n 5)
    [[ -z $left ]] || fail "the $variant environment left behind: $left"
    echo "$variant: started and stopped as uid $(((EUID == 0) ? 65534 : EUID))"
done
echo "PASS: the test environment as a plain user, nothing written outside its folder"
