#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The built program starts with its window undecorated at 400 x 254 (on Wayland a native client
# drawing no frame), its Chinese texts drawn and its icon in the tray; "X" and Yes, then OK on the
# farewell box, end it with status 0 and the icon gone.
source "$(dirname "$0")/lib.sh"
e2e_require_environment

e2e_start_program
e2e_wait_until 10 e2e_has_main_window || e2e_fail "the main window was not mapped"
window=$(e2e_main_window)
if ! e2e_wayland; then
    xwininfo -id "$window" | grep -q 'Absolute upper-left X:  50' || e2e_fail "not at x 50"
    # _MOTIF_WM_HINTS: flags, functions, decorations: decorations 0 means no system frame.
    xprop -id "$window" _MOTIF_WM_HINTS | grep -Eq '= 0x2, 0x[0-9a-f]+, 0x0,' ||
        e2e_fail "the window asks for decorations: $(xprop -id "$window" _MOTIF_WM_HINTS)"
else
    # ID SHELL BORDER X Y WIDTH HEIGHT TITLE: a native client (no XWayland runs) that draws
    # its own frame, i.e. none.
    read -r _ shell border _ <<<"$(e2e_views | awk -v id="$window" '$1 == id')"
    [[ $shell == xdg_shell ]] || e2e_fail "not a native Wayland client: shell $shell"
    [[ $border == csd || $border == none ]] || e2e_fail "the compositor draws a frame: $border"
fi
e2e_wait_until 10 e2e_tray_icon_docked || e2e_fail "the tray icon did not dock"

# Let the clock tick once, then keep a picture of the window as an artefact.
sleep 0.3
e2e_screenshot "$window" main_window
[[ $(identify -format '%w x %h' "$E2E_ARTIFACTS/main_window.png") == '400 x 254' ]] ||
    e2e_fail "screenshot size"
# CJK drawn: "时" and "分" (both red, 16 x 32 at 82, 37 and 169, 37) are inked, and unlike each
# other, as no missing-glyph box would be.
glyph() { convert "$E2E_ARTIFACTS/main_window.png" -crop "16x32+$1+37" +repage "$E2E_ARTIFACTS/$2.png"; }
glyph 82 glyph_hour
glyph 169 glyph_minute
ink() { convert "$E2E_ARTIFACTS/$1.png" -colorspace Gray -threshold 60% -negate -format '%[fx:mean*w*h]' info:; }
for name in glyph_hour glyph_minute; do
    (($(ink "$name" | cut -d. -f1) >= 20)) || e2e_fail "no Chinese text drawn in $name.png"
done
differing=$(compare -metric AE "$E2E_ARTIFACTS/glyph_hour.png" "$E2E_ARTIFACTS/glyph_minute.png" null: 2>&1) || true
((${differing%%.*} >= 20)) || e2e_fail "时 and 分 are drawn alike ($differing pixels differ)"

e2e_click_window 390 10 # "X" at 381..401, 0..20
e2e_answer_box '提示：'
e2e_wait_until 10 e2e_box_up '感谢：' || e2e_fail "no farewell box"
e2e_tray_icon_gone || e2e_fail "the tray icon is still there behind the farewell box"
e2e_answer_box '感谢：'
e2e_wait_exit 10 || e2e_fail "the program did not end"
[[ $E2E_STATUS == 0 ]] || e2e_fail "exit status $E2E_STATUS"
e2e_tray_icon_gone || e2e_fail "the tray icon outlived the program"
echo "PASS: started, docked, exited with status 0"
