#!/usr/bin/env bash
# `cmake --install` puts the program, its desktop entry, icons and AppStream metadata in their
# places, and the desktop and AppStream validators accept them.
set -euo pipefail
build=${1:?usage: $0 BUILD_DIR}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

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
)
for path in "${expected[@]}"; do
    [[ -e $root/$path ]] || { echo "FAIL: not installed: /$path"; exit 1; }
done
for size in 16 32 48 128; do
    got=$(identify -format '%wx%h' "$root/usr/share/icons/hicolor/${size}x${size}/apps/org.doduvar.Doduvar.png")
    [[ $got == "${size}x${size}" ]] || { echo "FAIL: the ${size} px icon is $got"; exit 1; }
done
desktop-file-validate "$root/usr/share/applications/org.doduvar.Doduvar.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.doduvar.Doduvar.metainfo.xml"
echo "PASS: installed and validated"
