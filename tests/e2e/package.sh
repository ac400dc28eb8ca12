#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Horatell developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian package: made by CPack from this build, clean under lintian (no error, no
# warning), installed with apt-get, the installed launcher answers --version and starts
# the clock under Xvfb, a song reaches the sound server, and removing the package takes
# every file away again. Without root only the package and lintian's checks run.
# Usage: package.sh BINARY ENVELOPE [horatell_VERSION_ARCH.deb]
# Without a package file it runs CPack in the build folder that holds BINARY.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
source "$here/private-pulse.sh"
binary=$1
ENVELOPE=$2
deb=${3:-}
assets=$(cd "$here/../../assets" && pwd)

installed_by_test=
remove_package() {
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq -o DPkg::Lock::Timeout=120 horatell \
        >"$E2E_DIR/remove.log" 2>&1
}
package_cleanup() {
    # A failed run must not leave the package behind.
    if [ -n "$installed_by_test" ] &&
        dpkg-query -W -f='${Status}' horatell 2>/dev/null | grep -q "install ok installed"; then
        remove_package
    fi
    cleanup_all
}
e2e_init
trap package_cleanup EXIT
# apt's download sandbox reads the package as an unprivileged user.
chmod 755 "$E2E_DIR"
if ! command -v lintian >/dev/null; then
    fail "lintian is not installed (scripts/install-deps.sh test)"
    e2e_finish
    exit 1
fi

if [ -z "$deb" ]; then
    build_dir=$(dirname "$(dirname "$binary")")
    if [ ! -f "$build_dir/CPackConfig.cmake" ]; then
        fail "no CPackConfig.cmake in $build_dir"
        e2e_finish
        exit 1
    fi
    if ! (cd "$build_dir" && cpack -G DEB -B "$E2E_DIR/package") >"$E2E_DIR/cpack.log" 2>&1; then
        cat "$E2E_DIR/cpack.log"
        fail "cpack could not make the package"
        e2e_finish
        exit 1
    fi
    deb=$(ls "$E2E_DIR"/package/*.deb 2>/dev/null | head -n 1)
fi
deb=$(readlink -f "$deb")
[ -f "$deb" ] || { fail "no package file"; e2e_finish; exit 1; }

# What a distribution asks of a package: lintian finds no error and no warning. Its
# informational tags are shown for the record.
lintian --display-info --fail-on error,warning "$deb" >"$E2E_DIR/lintian.log" 2>&1
lintian_status=$?
sed 's/^/    lintian: /' "$E2E_DIR/lintian.log"
if [ "$lintian_status" -eq 0 ] && ! grep -q '^[EW]: ' "$E2E_DIR/lintian.log"; then
    pass "lintian: no error, no warning"
else
    fail "lintian: status $lintian_status"
fi
# No maintainer script: nothing needs doing at installation or removal (ldconfig never
# reads the program's private folder).
scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E 'preinst|postinst|prerm|postrm')
[ -z "$scripts" ] && pass "no maintainer scripts" || fail "maintainer scripts: $scripts"

# The name, version and computed dependencies.
version=$(dpkg-deb -f "$deb" Version)
arch=$(dpkg-deb -f "$deb" Architecture)
[ "$(dpkg-deb -f "$deb" Package)" = horatell ] && pass "package horatell $version" || fail "package name"
[ "$(basename "$deb")" = "horatell_${version}_${arch}.deb" ] && pass "file name $(basename "$deb")" ||
    fail "file name $(basename "$deb")"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libfluidsynth3 libsndfile1 libasound2 libc6; do
    [[ ", $depends" == *", $library "* || ", $depends," == *", $library,"* ]] &&
        pass "depends on $library" || fail "no $library in Depends: $depends"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
[[ $recommends == *"fluid-soundfont-gm | timgm6mb-soundfont"* ]] && pass "recommends a soundfont" ||
    fail "Recommends: $recommends"

if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null; then
    echo "SKIP: installing the package needs root and apt-get"
    e2e_finish
    exit
fi
if dpkg-query -W -f='${Status}' horatell 2>/dev/null | grep -q "install ok installed"; then
    echo "SKIP: horatell is already installed here; the test leaves that installation alone"
    e2e_finish
    exit
fi
if ! DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    -o DPkg::Lock::Timeout=120 "$deb" >"$E2E_DIR/install.log" 2>&1; then
    cat "$E2E_DIR/install.log"
    fail "apt-get could not install the package"
    e2e_finish
    exit 1
fi
installed_by_test=1
pass "installed with apt-get"

# The program and everything it plays share one folder; the launcher is on the path.
missing=()
for file in /usr/lib/horatell/horatell "$assets"/recordings/*.QVE "$assets"/recordings/CHIMES.MID \
    "$assets"/songs/*.Mid; do
    [ -f "/usr/lib/horatell/$(basename "$file")" ] || missing+=("$(basename "$file")")
done
[ ${#missing[@]} -eq 0 ] && pass "program and its $(ls /usr/lib/horatell | wc -l) files in /usr/lib/horatell" ||
    fail "missing in /usr/lib/horatell: ${missing[*]}"
[ -x /usr/bin/horatell ] && [ "$(command -v horatell)" = /usr/bin/horatell ] &&
    pass "launcher /usr/bin/horatell" || fail "no launcher on the path"
for file in /usr/share/applications/io.github.horatell.Horatell.desktop \
    /usr/share/metainfo/io.github.horatell.Horatell.metainfo.xml \
    /usr/share/icons/hicolor/32x32/apps/horatell.png \
    /usr/share/icons/hicolor/256x256/apps/horatell.png \
    /usr/share/icons/hicolor/scalable/apps/horatell.svg; do
    [ -f "$file" ] && pass "$file" || fail "$file is missing"
done
dpkg -L horatell >"$E2E_DIR/files.txt"
# The manual page, the licence and the changelog where Debian keeps them.
for file in /usr/share/man/man1/horatell.1.gz /usr/share/doc/horatell/copyright \
    /usr/share/doc/horatell/changelog.gz; do
    [ -f "$file" ] && pass "$file" || fail "$file is missing"
done
# Through the launcher, without a display: the version of the package.
answer=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 /usr/bin/horatell --version)
status=$?
[ "$status" = 0 ] && [ "$(head -n 1 <<<"$answer")" = "horatell $version" ] &&
    pass "horatell --version: horatell $version" || fail "horatell --version: status $status, $answer"

# The installed clock: its window with the hands, and a song in the recording.
start_private_pulse "$E2E_DIR/pulse" || { fail "no private PulseAudio server"; e2e_finish; exit 1; }
start_xvfb || exit 1
start_program /usr/bin/horatell "2026-12-12 10:23:45"
expect_window "the installed program shows no window"
sleep 2.5
[ "$WIN_W" = 364 ] && [ "$WIN_H" = 356 ] && pass "window 364 x 356" || fail "window ${WIN_W}x$WIN_H"
shot="$E2E_DIR/shot.png"
screenshot "$shot"
hour=$(pixel_of "$shot" $((WIN_X + 147)) $((WIN_Y + 197)))
[ "$hour" = "0,128,128" ] && pass "hour hand tip drawn" || fail "hour hand tip is $hour"

start_recording "$E2E_DIR/music.raw"
sleep 3
click_music_button
clicked=$(date +%s.%N)
sleep 4
stop_recording_expecting_music "$E2E_DIR/music.raw" "$clicked" 1.5
click_exit_button
expect_clean_exit 10 "the installed program"

# Removal leaves none of the package's files (folders shared with others may stay).
if remove_package; then
    pass "removed with apt-get"
    left=()
    while read -r path; do
        [ -e "$path" ] && [ ! -d "$path" ] && left+=("$path")
    done <"$E2E_DIR/files.txt"
    [ -e /usr/lib/horatell ] && left+=(/usr/lib/horatell)
    [ ${#left[@]} -eq 0 ] && pass "no file of the package is left" || fail "left behind: ${left[*]}"
else
    cat "$E2E_DIR/remove.log"
    fail "apt-get remove failed"
fi
e2e_finish
