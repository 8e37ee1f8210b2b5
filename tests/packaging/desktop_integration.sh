#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# `cmake --install` puts the program, its desktop entry, icons, AppStream metadata and manual pages
# in their places; the desktop and AppStream validators accept them (AppStream even pedantically,
# but for the capitals of the reverse-domain id); the AppStream file's newest release and the
# Debian changelog's version are the project's.
set -euo pipefail
build=${1:?usage: $0 BUILD_DIR SOURCE_DIR VERSION}
source_dir=${2:?usage: $0 BUILD_DIR SOURCE_DIR VERSION}
version=${3:?usage: $0 BUILD_DIR SOURCE_DIR VERSION}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}

DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
expected=(
    usr/bin/doduvar
    usr/share/applications/org.doduvar.Doduvar.desktop
    usr/share/metainfo/org.doduvar.Doduvar.metainfo.xml
    usr/share/icons/hicolor/16x16/apps/org.doduvar.Doduvar.png
    usr/share/icons/hicolor/32x32/apps/org.doduvar.Doduvar.png
    usr/share/icons/hicolor/48x48/apps/org.doduvar.Doduvar.png
    usr/share/icons/hicolor/128x128/apps/org.doduvar.Doduvar.png
    usr/share/icons/hicolor/scalable/apps/org.doduvar.Doduvar.svg
    usr/share/man/man1/doduvar.1
    usr/share/man/zh_CN/man1/doduvar.1
)
for path in "${expected[@]}"; do
    [[ -e $root/$path ]] || fail "not installed: /$path"
done
for size in 16 32 48 128; do
    got=$(identify -format '%wx%h' "$root/usr/share/icons/hicolor/${size}x${size}/apps/org.doduvar.Doduvar.png")
    [[ $got == "${size}x${size}" ]] || fail "the ${size} px icon is $got"
done
entry=$root/usr/share/applications/org.doduvar.Doduvar.desktop
desktop-file-validate "$entry"
for key in 'Name\[zh_CN\]' 'Comment\[zh_CN\]' Keywords 'Keywords\[zh_CN\]' StartupWMClass; do
    grep -q "^$key=." "$entry" || fail "the desktop entry has no $key"
done
metainfo=$root/usr/share/metainfo/org.doduvar.Doduvar.metainfo.xml
report=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) ||
    fail "appstreamcli validate: $report"
remarks=$(grep -E '^[EWIP]:' <<<"$report" | grep -v cid-contains-uppercase-letter || true)
[[ -z $remarks ]] || fail "appstreamcli validate --pedantic: $remarks"
for element in '<content_rating' '<screenshot type="default">' '<url type="homepage">'; do
    grep -qF "$element" "$metainfo" || fail "the AppStream file has no $element"
done
newest=$(grep -o -m1 '<release version="[^"]*"' "$metainfo" | cut -d '"' -f 2)
[[ $newest == "$version" ]] || fail "the AppStream file's newest release is $newest, not $version"
changelog=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
[[ $changelog == "$version" ]] || fail "debian/changelog is at $changelog, not $version"
for page in man1/doduvar.1 zh_CN/man1/doduvar.1; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
        "$root/usr/share/man/$page" 2>&1 >/dev/null)
    [[ -z $warnings ]] || fail "the manual page $page: $warnings"
done
echo "PASS: installed and validated"
