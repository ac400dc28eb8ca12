#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Horatell developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The real window on a screen scaled by two (QT_SCALE_FACTOR=2): twice the size, centred
# and borderless, the pixel art grown by whole pixels at the same places as on a plain
# screen, the hands' tips at twice their positions, the text drawn at the finer
# resolution, and clicks landing on the right button.
# With E2E_SCREENSHOT_DIR set, the window at each scale is saved there as
# screenshot.png and screenshot-2x.png.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
binary=$1
screen_w=1600
screen_h=1200

# Xvfb on a free display, with a screen large enough for the doubled window.
start_large_xvfb() {
    local display tries
    for display in $(seq 90 140); do
        [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ] && continue
        Xvfb ":$display" -screen 0 ${screen_w}x${screen_h}x24 -nolisten tcp >"$E2E_DIR/xvfb.log" 2>&1 &
        E2E_PIDS+=($!)
        export DISPLAY=":$display"
        for tries in $(seq 50); do
            xdpyinfo >/dev/null 2>&1 && return 0
            sleep 0.1
        done
        return 1
    done
    return 1
}

# Starts the program at a scale with the time frozen, checks the window's size and place,
# and crops the window from a screenshot into the given file.
show_window() {
    local scale=$1 file=$2
    QT_SCALE_FACTOR=$scale start_program "$binary" "2026-12-12 10:23:45"
    find_window || { fail "no window appeared at scale $scale"; return 1; }
    wait_until 5 hands_drawn "$E2E_DIR/drawn.png" "$scale" || fail "scale $scale: no hands drawn"
    find_window
    local w=$((364 * scale)) h=$((356 * scale))
    [ "$WIN_W" = $w ] && [ "$WIN_H" = $h ] && pass "scale $scale: window $w x $h" ||
        fail "scale $scale: window ${WIN_W}x$WIN_H, not $w x $h"
    [ "$WIN_X" = $(((screen_w - w) / 2)) ] && [ "$WIN_Y" = $(((screen_h - h) / 2)) ] &&
        pass "scale $scale: centred at $WIN_X,$WIN_Y" || fail "scale $scale: not centred: $WIN_X,$WIN_Y"
    screenshot "$E2E_DIR/screen$scale.png"
    convert "$E2E_DIR/screen$scale.png" -crop "${WIN_W}x$WIN_H+$WIN_X+$WIN_Y" +repage "$file"
}

# Ends the program with its exit button, clicked at its place in the scaled window.
exit_by_button() {
    local scale=$1
    click_exit_button "$scale"
    expect_clean_exit 5 "the program at scale $scale"
}

# Pixels that differ between two images of the same size.
differing() { compare -metric AE "$1" "$2" null: 2>&1; }

e2e_init
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING
start_large_xvfb || { fail "Xvfb did not start"; e2e_finish; exit 1; }

plain="$E2E_DIR/window1.png"
doubled="$E2E_DIR/window2.png"
show_window 1 "$plain" || { e2e_finish; exit 1; }
exit_by_button 1
show_window 2 "$doubled" || { e2e_finish; exit 1; }

state=$(xprop -id "$WIN_ID" _NET_WM_STATE 2>/dev/null)
[[ $state == *_NET_WM_STATE_SKIP_TASKBAR* ]] && pass "kept out of the task bar" || fail "task bar: $state"
hints=$(xprop -id "$WIN_ID" _MOTIF_WM_HINTS 2>/dev/null)
decorations=$(echo "$hints" | sed -n 's/.*= \(0x[0-9a-f]*\), \(0x[0-9a-f]*\), \(0x[0-9a-f]*\).*/\1 \3/p')
[ "$decorations" = "0x2 0x0" ] && pass "no decorations" || fail "decorations asked for: $hints"

# Each hand's tip covers the two-by-two block at twice its position.
check_tip() {
    local name=$1 x=$2 y=$3 expected=$4 dx dy actual wrong=
    for dy in 0 1; do
        for dx in 0 1; do
            actual=$(pixel_of "$doubled" $((2 * x + dx)) $((2 * y + dy)))
            [ "$actual" = "$expected" ] || wrong+=" $((2 * x + dx)),$((2 * y + dy))=$actual"
        done
    done
    [ -z "$wrong" ] && pass "$name tip at $((2 * x)),$((2 * y)) is $expected" || fail "$name tip:$wrong"
}
check_tip "hour" 147 197 "0,128,128"
check_tip "minute" 234 245 "0,255,0"
check_tip "second" 95 213 "255,0,255"

# The band from the flag down to the top of the readout holds only pictures, buttons
# and hands: at scale 2 every pixel of it is a two-by-two block, and one pixel of each
# block gives back the window at scale 1 exactly.
band_top=140
band_height=140
convert "$doubled" -crop 728x$((2 * band_height))+0+$((2 * band_top)) +repage "$E2E_DIR/band2.png"
convert "$E2E_DIR/band2.png" -sample 50% "$E2E_DIR/band2-half.png"
convert "$E2E_DIR/band2-half.png" -sample 200% "$E2E_DIR/band2-blocks.png"
convert "$plain" -crop 364x$band_height+0+$band_top +repage "$E2E_DIR/band1.png"
blocks=$(differing "$E2E_DIR/band2.png" "$E2E_DIR/band2-blocks.png")
[ "$blocks" = 0 ] && pass "artwork grown by whole pixels" || fail "$blocks pixels are not in whole blocks"
moved=$(differing "$E2E_DIR/band2-half.png" "$E2E_DIR/band1.png")
[ "$moved" = 0 ] && pass "artwork and hands where they are at scale 1" || fail "$moved pixels differ from scale 1"

# The readout's digits are drawn at the screen's resolution, not doubled from scale 1.
convert "$doubled" -crop 280x64+232+568 +repage "$E2E_DIR/readout2.png"
convert "$E2E_DIR/readout2.png" -sample 50% -sample 200% "$E2E_DIR/readout2-blocks.png"
fine=$(differing "$E2E_DIR/readout2.png" "$E2E_DIR/readout2-blocks.png")
[ "$fine" -gt 200 ] 2>/dev/null && pass "readout drawn finely ($fine pixels finer than a block)" ||
    fail "readout looks doubled ($fine pixels finer than a block)"

if [ -n "${E2E_SCREENSHOT_DIR:-}" ]; then
    cp "$plain" "$E2E_SCREENSHOT_DIR/screenshot.png"
    cp "$doubled" "$E2E_SCREENSHOT_DIR/screenshot-2x.png"
fi
exit_by_button 2
e2e_finish
