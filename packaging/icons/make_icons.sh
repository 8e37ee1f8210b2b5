#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the hicolor PNG sizes of the program icon from doduvar.svg. A tool for when the picture
# changes (needs rsvg-convert, Debian librsvg2-bin); the PNGs are kept in the tree.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 32 48 128; do
    rsvg-convert -w "$size" -h "$size" doduvar.svg -o "doduvar-$size.png"
done
