#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Horatell developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The real clock window under Xvfb: borderless, centred, out of the task bar, hands at
# the right pixels after the first tick, the readout inside its brass frame, and the exit
# button ends the program; then, under a window manager, its close request does too.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
binary=$1

e2e_init
start_xvfb || exit 1
start_program "$binary" "2026-12-12 10:23:45"
expect_window
shot="$E2E_DIR/shot.png"
wait_until 5 hands_drawn "$shot"
find_window

[ "$WIN_W" = 364 ] && [ "$WIN_H" = 356 ] && pass "client size 364 x 356" || fail "size ${WIN_W}x$WIN_H"
[ "$WIN_X" = $(((1024 - 364) / 2)) ] && [ "$WIN_Y" = $(((768 - 356) / 2)) ] &&
    pass "centred at $WIN_X,$WIN_Y" || fail "not centred: $WIN_X,$WIN_Y"
state=$(xprop -id "$WIN_ID" _NET_WM_STATE 2>/dev/null)
[[ $state == *_NET_WM_STATE_SKIP_TASKBAR* ]] && pass "kept out of the task bar" || fail "task bar: $state"
hints=$(xprop -id "$WIN_ID" _MOTIF_WM_HINTS 2>/dev/null)
# Motif hints: flags, functions, decorations; the decorations field set and empty.
decorations=$(echo "$hints" | sed -n 's/.*= \(0x[0-9a-f]*\), \(0x[0-9a-f]*\), \(0x[0-9a-f]*\).*/\1 \3/p')
[ "$decorations" = "0x2 0x0" ] && pass "no decorations" || fail "decorations asked for: $hints"

screenshot "$shot"
cp "$shot" "${E2E_SCREENSHOT:-/dev/null}" 2>/dev/null
check_pixel() {
    local name=$1 x=$2 y=$3 expected=$4 actual
    actual=$(pixel_of "$shot" $((WIN_X + x)) $((WIN_Y + y)))
    [ "$actual" = "$expected" ] && pass "$name at $x,$y is $expected" || fail "$name at $x,$y is $actual, not $expected"
}
check_pixel "hour tip" 147 197 "0,128,128"
check_pixel "minute tip" 234 245 "0,255,0"
check_pixel "second tip" 95 213 "255,0,255"
readout=$(convert "$shot" -crop 140x32+$((WIN_X + 116))+$((WIN_Y + 284)) -fill black -fuzz 10% +opaque white \
    -format '%[fx:mean>0.02]' info:)
[ "$readout" = 1 ] && pass "the digital readout shows text" || fail "the readout is empty"

# The readout's frame: its top row is brass, as the face picture has it.
face="$here/../../assets/artwork/face.png"
convert "$shot" -crop 140x1+$((WIN_X + 116))+$((WIN_Y + 284)) +repage "$E2E_DIR/frame-shown.png"
convert "$face" -crop 140x1+116+284 +repage "$E2E_DIR/frame-picture.png"
differing=$(pixels_differing "$E2E_DIR/frame-shown.png" "$E2E_DIR/frame-picture.png")
[ "$differing" = 0 ] && pass "the readout's frame row 284 is as the face has it" ||
    fail "$differing pixels of the frame row 284 differ from the face"

click_exit_button
expect_clean_exit 5

# Under a window manager, its close request (WM_DELETE_WINDOW) ends the program too.
start_window_manager || exit 1
start_program "$binary" "2026-12-12 10:23:45"
expect_window "no window under openbox"
# The close request reaches only a window the window manager has taken in.
wait_until 5 output_is_not "" wmctrl -l -x ||
    fail "openbox did not take the window in"
wmctrl -c Horatell
expect_clean_exit 5 "the program asked to close by the window manager"
e2e_finish
