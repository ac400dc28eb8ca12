#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Horatell developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The clock on a desktop, under a small window manager: a drag on the face moves the
# window, a click on the face changes nothing, the buttons still act, a right click opens
# the menu, a screen reader (through AT-SPI) finds named buttons and presses them, and
# Escape ends the program.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
binary=$1

e2e_init_with_sound
start_window_manager || { fail "the window manager did not start"; e2e_finish; exit 1; }

# Screen readers find the program on the accessibility bus of the test's session bus.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
where() { find_window && echo "$WIN_X,$WIN_Y"; }

# Press, then ten steps of 10,8 and release: 100,80 in all. The move begins once the
# pointer has gone the desktop's drag distance (10 pixels) from the press, within the
# first step; the window manager, given the press's place, then keeps the point grabbed
# under the pointer, so the window moves by the whole 100,80. The short pauses pace the
# steps as a hand would, so each reaches the program as a move of its own.
drag_face() {
    local x0=$((WIN_X + SPOT_FACE_GRIP[0])) y0=$((WIN_Y + SPOT_FACE_GRIP[1])) step
    xdotool mousemove $x0 $y0 mousedown 1
    sleep 0.2
    for step in $(seq 10); do
        xdotool mousemove $((x0 + step * 10)) $((y0 + step * 8))
        sleep 0.05
    done
    xdotool mouseup 1
}
# The window manager's frame and the window settle one after the other: a place counts
# once it has stood for half a second.
window_settled() {
    local first
    first=$(where) && sleep 0.5 && [ "$(where)" = "$first" ]
}
window_settled_at() { [ "$(where)" = "$1" ] && window_settled && [ "$(where)" = "$1" ]; }
window_moved_from() { [ "$(where)" != "$1" ]; }

start_program "$binary" "2026-12-12 10:23:45"
expect_window
wait_until 5 window_settled || fail "the window kept moving after it appeared"
before=$(where)
# A click on the face, without movement: the window must not move within a second.
click_at SPOT_FACE_GRIP
! wait_until 1 window_moved_from "$before" && pass "a click on the face leaves the window at $before" ||
    fail "a click on the face moved the window from $before to $(where)"
drag_face
expected="$((${before%,*} + 100)),$((${before#*,} + 80))"
wait_until 5 window_settled_at "$expected" &&
    pass "a drag of 100,80 in ten steps moved the window from $before to $expected" ||
    fail "after a drag of 100,80 in ten steps the window is at $(where), not $expected"

find_window  # where the window stands now
click_music_button
wait_until 5 caption_matches "Horatell \[*Melodi_ett.Mid\]" &&
    pass "the music button still plays a song after the move" ||
    fail "caption after the music button: $(caption)"

# A right click on the face opens the menu: a new window with its entries appears.
screenshot "$E2E_DIR/before-menu.png"
# Sets CHANGED to the pixels that differ between the screen now (kept in FILE) and BEFORE.
screen_changed_from() {
    screenshot "$2"
    CHANGED=$(pixels_differing "$1" "$2")
    [ "${CHANGED:-0}" -gt 2000 ] 2>/dev/null
}
xdotool mousemove $((WIN_X + SPOT_FACE_GRIP[0])) $((WIN_Y + SPOT_FACE_GRIP[1])) click 3
wait_until 5 screen_changed_from "$E2E_DIR/before-menu.png" "$E2E_DIR/menu.png" &&
    pass "a right click opens the menu ($CHANGED pixels)" ||
    fail "no menu after a right click ($CHANGED pixels changed)"
cp "$E2E_DIR/menu.png" "${E2E_MENU_SCREENSHOT:-/dev/null}" 2>/dev/null
xdotool key Escape
wait_until 5 screen_changed_from "$E2E_DIR/menu.png" "$E2E_DIR/after-menu.png" ||
    fail "the menu stayed open after Escape"

# The screen reader's view: every acting control a named button; pressing one acts.
atspi_report=$(atspi_press --list "Stop the music and close the player")
echo "$atspi_report" | sed 's/^/  /'
expected_buttons="Play the next song|Play the song again from the start|Quit Horatell|Say the time|Stop the music and close the player|Stop the song|Volume down|Volume up"
[[ $atspi_report == *"buttons: $expected_buttons"* ]] && pass "AT-SPI sees the eight named buttons" ||
    fail "AT-SPI buttons: $atspi_report"
wait_until 5 output_is Horatell caption && pass "AT-SPI's press stopped the music" ||
    fail "after AT-SPI's press the caption is $(caption)"

# Escape ends the program, with the window manager's focus on it.
xdotool windowactivate --sync "$WIN_ID" 2>/dev/null || click_at SPOT_FACE_GRIP
xdotool key Escape
expect_clean_exit 10 "the program, after Escape,"
e2e_finish
