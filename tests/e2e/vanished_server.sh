#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Horatell developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The sound server ends while a song plays. The next songs still play, silently and in
# real time as without a device: the caption names them, the panel stays open and its
# elapsed time runs, and the volume buttons step a level kept in memory. The mixer that
# stopped answering says so in one warning.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
binary=$1

e2e_init_with_sound
# Level 8 of 15 on both channels: a step either way would show.
pactl set-sink-volume "$HORATELL_TEST_SINK" 34953 34953

start_program "$binary" "2026-12-12 10:05:30"
expect_window
click_music_button
wait_until 10 caption_matches "Horatell \[*/Melodi_ett.Mid\]" && pass "the first song plays" ||
    fail "no first song: the caption is $(caption)"

stop_private_pulse
pass "the sound server has ended"

# The elapsed time (window 202,88, 40 x 13 at the panel's place) of a screenshot.
elapsed_of() { convert "$1" -crop 40x13+$((WIN_X + 202))+$((WIN_Y + 88)) +repage "$2"; }
elapsed_moved() {
    screenshot "$E2E_DIR/later.png"
    elapsed_of "$E2E_DIR/later.png" "$E2E_DIR/elapsed-2.png"
    [ "$(pixels_differing "$E2E_DIR/elapsed-1.png" "$E2E_DIR/elapsed-2.png")" -gt 0 ]
}
# The panel (267 x 68 at 52,40) shows its red level meters or the red stop square.
panel_shown() {
    screenshot "$E2E_DIR/panel.png"
    [ "$(convert "$E2E_DIR/panel.png" -crop 267x68+$((WIN_X + 52))+$((WIN_Y + 40)) -fill black \
        -fuzz 20% +opaque "rgb(255,0,0)" -format '%[fx:mean>0]' info:)" = 1 ]
}

for song in Melodi_två Melodi_tre; do
    click_music_button
    wait_until 5 caption_matches "Horatell \[*/$song.Mid\]" && pass "$song starts without a server" ||
        fail "$song is refused without a server: the caption is $(caption)"
    # Refused, the song would close the panel and give the caption back within a second.
    sleep 1.5
    caption_matches "Horatell \[*/$song.Mid\]" && panel_shown && pass "$song plays on, its panel open" ||
        fail "$song did not play on: the caption is $(caption)"
    screenshot "$E2E_DIR/earlier.png"
    elapsed_of "$E2E_DIR/earlier.png" "$E2E_DIR/elapsed-1.png"
    wait_until 3 elapsed_moved && pass "$song: the elapsed time runs" ||
        fail "$song: the elapsed time stands still"
done

# The volume buttons step the level in memory: the head (on the scale at the panel's
# 22,36, 102 x 21, its top 11 rows) moves.
head_area() { convert "$1" -crop 106x11+$((WIN_X + 52 + 20))+$((WIN_Y + 40 + 36)) +repage "$2"; }
screenshot "$E2E_DIR/before-step.png"
head_area "$E2E_DIR/before-step.png" "$E2E_DIR/head-1.png"
head_moved() {
    screenshot "$E2E_DIR/after-step.png"
    head_area "$E2E_DIR/after-step.png" "$E2E_DIR/head-2.png"
    [ "$(pixels_differing "$E2E_DIR/head-1.png" "$E2E_DIR/head-2.png")" -gt 0 ]
}
click_volume_up_button
wait_until 3 head_moved && pass "plus moves the head without a mixer" || fail "plus left the head where it was"

warnings=$(grep -c "stopped answering" "$E2E_DIR/program.log")
[ "$warnings" = 1 ] && pass "one warning about the mixer" || {
    fail "$warnings warnings about the mixer:"
    sed 's/^/  /' "$E2E_DIR/program.log"
}

click_exit_button
expect_clean_exit 10
e2e_finish
