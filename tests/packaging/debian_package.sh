#!/usr/bin/env bash
# The Debian package declares its runtime dependencies, unpacks with dpkg -x, and the unpacked
# program starts and shows its window under the test environment's display.
source "$(dirname "$0")/../e2e/lib.sh"
build=${3:?usage: $0 PROGRAM ARTIFACT_DIR BUILD_DIR}
e2e_require_environment

work=$(mktemp -d "${TMPDIR:-/tmp}/doduvar-package.XXXXXX")
# Nothing this test makes outlives it (e2e_start_program sets its own trap: this one is set again
# after it).
cleanup() {
    e2e_stop_program
    rm -rf "$work"
}
trap cleanup EXIT
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6dbus6 libmpg123-0 libpulse0 fonts-noto-cjk pulseaudio; do
    grep -q "$needed" <<<"$depends" || e2e_fail "Depends lacks $needed: $depends"
done
dpkg -x "$deb" "$work/root"
[[ -x $work/root/usr/bin/doduvar ]] || e2e_fail "no program in the package"
compgen -G "$work/root/usr/lib/doduvar/libdoduvar-sound.so" >/dev/null ||
    compgen -G "$work/root/usr/lib/*/doduvar/libdoduvar-sound.so" >/dev/null ||
    e2e_fail "no sound module in the package"

E2E_PROGRAM=$work/root/usr/bin/doduvar
e2e_start_program
trap cleanup EXIT
e2e_wait_until 10 e2e_has_main_window || e2e_fail "the unpacked program showed no window"
kill -TERM "$E2E_PID"
e2e_wait_exit 5 || e2e_fail "the unpacked program did not end on SIGTERM"
[[ $E2E_STATUS == 0 ]] || e2e_fail "exit status $E2E_STATUS"
echo "PASS: $(basename "$deb") unpacks and runs"
