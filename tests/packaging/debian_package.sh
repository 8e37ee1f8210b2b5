#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The Debian package, built the Debian way (dpkg-buildpackage -us -uc -b) in a copy of the source
# tree, so that the checkout stays clean: lintian finds no error and no warning; the package holds
# the stripped program, its sound module where the program looks for it, the manual pages, the
# desktop entry, icons and AppStream file; its Depends come from the binaries; the debug symbols
# are in the -dbgsym package. In the test environment the unpacked program also starts.
set -euo pipefail
usage="usage: $0 SOURCE_DIR VERSION ARTIFACT_DIR"
source_dir=$(readlink -f "${1:?$usage}")
version=${2:?$usage}
artifacts=${3:?$usage}

fail() {
    echo "FAIL: $*"
    exit 1
}

work=$(mktemp -d "${TMPDIR:-/tmp}/doduvar-package.XXXXXX")
cleanup() { rm -rf "$work"; }
trap cleanup EXIT

# What git sees of the checkout, ignored files included: the package build must not change it.
checkout_state() { git -C "$source_dir" status --porcelain --ignored 2>/dev/null || true; }
checkout_before=$(checkout_state)

# The files of the checkout, changed ones as they are now, without any build tree.
mkdir "$work/doduvar"
if git -C "$source_dir" rev-parse --show-toplevel >/dev/null 2>&1; then
    (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do
            [[ -e $file ]] && printf '%s\0' "$file"
        done | xargs -0 cp --parents -t "$work/doduvar")
else
    tar -C "$source_dir" --exclude='./build*' --exclude='./obj-*' -cf - . | tar -C "$work/doduvar" -xf -
fi

start=$SECONDS
if ! (cd "$work/doduvar" && DEB_BUILD_OPTIONS="parallel=$(nproc)" \
    dpkg-buildpackage -us -uc -b >"$work/build.log" 2>&1); then
    tail -n 30 "$work/build.log"
    fail "dpkg-buildpackage -us -uc -b failed"
fi
echo "built in $((SECONDS - start)) s"
deb=$work/doduvar_${version}_$(dpkg --print-architecture).deb
dbgsym=$work/doduvar-dbgsym_${version}_$(dpkg --print-architecture).ddeb
[[ -f $dbgsym ]] || dbgsym=${dbgsym%.ddeb}.deb
[[ -f $deb ]] || fail "no $(basename "$deb"): $(ls "$work")"
[[ -f $dbgsym ]] || fail "no debug symbols package: $(ls "$work")"

# lintian: no error, no warning (it says as much about running as root: not a finding).
if ! lintian --fail-on error,warning "$deb" "$dbgsym" >"$work/lintian.log" 2>&1; then
    cat "$work/lintian.log"
    fail "lintian reports errors or warnings"
fi

multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
root=$work/root
dpkg -x "$deb" "$root"
for path in usr/bin/doduvar "usr/lib/$multiarch/doduvar/libdoduvar-sound.so" \
    usr/share/man/man1/doduvar.1.gz usr/share/man/zh_CN/man1/doduvar.1.gz \
    usr/share/applications/org.doduvar.Doduvar.desktop \
    usr/share/metainfo/org.doduvar.Doduvar.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/org.doduvar.Doduvar.svg \
    usr/share/icons/hicolor/48x48/apps/org.doduvar.Doduvar.png \
    usr/share/doc/doduvar/copyright usr/share/doc/doduvar/changelog.gz; do
    [[ -e $root/$path ]] || fail "not in the package: /$path"
done
# The program looks for its module by a path relative to its own folder (a UTF-16 literal).
grep -qx "\.\./lib/$multiarch/doduvar" <<<"$(strings -a -el "$root/usr/bin/doduvar")" ||
    fail "the program does not look for its module under /usr/lib/$multiarch/doduvar"

# Depends computed from the binaries: among them the libraries no hand-written list had.
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6dbus6 libfontconfig1 libmpg123-0 libpulse0; do
    grep -q "\b$needed\b" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
# Stripped, with the symbols in the -dbgsym package under each binary's build ID.
debug_files=$(dpkg-deb -c "$dbgsym")
for binary in usr/bin/doduvar "usr/lib/$multiarch/doduvar/libdoduvar-sound.so"; do
    [[ $(file -b "$root/$binary") == *", stripped"* ]] || fail "/$binary is not stripped"
    id=$(readelf -n "$root/$binary" | awk '/Build ID/ { print $3 }')
    grep -q "/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug" <<<"$debug_files" ||
        fail "no debug symbols for /$binary (build ID $id)"
done
[[ $("$root/usr/bin/doduvar" --version) == "doduvar $version" ]] ||
    fail "the packaged program says: $("$root/usr/bin/doduvar" --version)"
[[ $(checkout_state) == "$checkout_before" ]] ||
    fail "the package build changed the checkout: $(diff <(echo "$checkout_before") <(checkout_state))"

# Only in the test environment: the unpacked program starts and ends on SIGTERM.
if [[ ${DODUVAR_TEST_ENV:-} == 1 ]]; then
    # shellcheck source=tests/e2e/lib.sh
    source "$(dirname "$0")/../e2e/lib.sh" "$root/usr/bin/doduvar" "$artifacts"
    e2e_start_program
    trap 'e2e_stop_program; cleanup' EXIT
    e2e_wait_until 10 e2e_has_main_window || e2e_fail "the unpacked program showed no window"
    kill -TERM "$E2E_PID"
    e2e_wait_exit 5 || e2e_fail "the unpacked program did not end on SIGTERM"
    [[ $E2E_STATUS == 0 ]] || e2e_fail "exit status $E2E_STATUS"
fi
echo "PASS: $(basename "$deb") and its -dbgsym: lintian clean, complete, and it runs"
