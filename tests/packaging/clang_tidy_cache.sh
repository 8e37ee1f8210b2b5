#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The test command's clang-tidy step (scripts/clang_tidy) on a one-file fixture: a file found clean
# is skipped while nothing it depends on changes; a change to a header it includes brings it back;
# a finding fails the run every time, never cached; a file never built (no dependency file) is
# always checked.
set -euo pipefail
source_dir=${1:?usage: $0 SOURCE_DIR}

fail() {
    echo "FAIL: $*"
    exit 1
}

work=$(mktemp -d "${TMPDIR:-/tmp}/doduvar-tidy.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/app" "$work/build"
cp "$source_dir/scripts/clang_tidy" "$work/scripts/"
cp "$source_dir/.clang-tidy" "$work/"
cat >"$work/app/divide.h" <<'EOF'
#pragma once
inline int divide(int a, int b) { return a / b; }
EOF
cat >"$work/app/divide.cpp" <<'EOF'
#include "app/divide.h"
int half(int a) { return divide(a, 2); }
EOF
command=(c++ -std=c++17 "-I$work" -MD -MF app/divide.cpp.o.d -o app/divide.cpp.o
    -c "$work/app/divide.cpp")
(cd "$work/build" && mkdir app && "${command[@]}")
python3 -c 'import json, sys; print(json.dumps([{"directory": sys.argv[1], "arguments": sys.argv[2:],
    "file": sys.argv[-1]}]))' "$work/build" "${command[@]}" >"$work/build/compile_commands.json"

run() { # EXPECTED_STATUS EXPECTED_CHECKED WHAT
    local status=0
    "$work/scripts/clang_tidy" "$work/build" app >"$work/out" 2>&1 || status=$?
    ((status == $1)) || fail "$3: status $status, not $1: $(cat "$work/out")"
    grep -q "^clang-tidy: 1 files, .* $2 to check$" "$work/out" ||
        fail "$3: not $2 to check: $(cat "$work/out")"
}

run 0 1 "the first run"
run 0 0 "nothing changed"
sed -i 's|return divide(a, 2);|return divide(a, 0);|' "$work/app/divide.cpp"
run 1 1 "a division by zero"
grep -q 'Division by zero' "$work/out" || fail "the finding is not shown: $(cat "$work/out")"
run 1 1 "the division by zero again"
sed -i 's|return divide(a, 0);|return divide(a, 2);|' "$work/app/divide.cpp"
run 0 0 "the file as it was found clean"
sed -i 's|return a / b;|return a / (b - b);|' "$work/app/divide.h"
run 1 1 "a change in the included header"
rm "$work/build/app/divide.cpp.o.d"
run 1 1 "no dependency file"
echo "PASS: clang-tidy skips only what cannot have changed, and never a finding"
