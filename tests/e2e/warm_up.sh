#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Horatell developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The synthesizer and the system's mixer are warmed when a song is likely: a clock nobody
# points at maps none of them, the pointer entering the music button maps them (before any
# click), and the song the click then asks for sounds at once.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
binary=$1
ENVELOPE=$2

e2e_init_with_sound
start_program "$binary" "2026-12-12 10:05:30" running
expect_window

# Whether the running program has a library mapped whose file name matches a pattern.
maps_library() { grep -qE "/$1[^/]*$" "/proc/$PROGRAM_PID/maps"; }

# The pointer rests on the face, away from the music button, while the clock ticks on.
move_onto_face
wait_until 5 caption_matches "Horatell"
sleep 2  # an idle stretch: two ticks of the clock with the pointer resting
for library in 'libfluidsynth\.so' 'horatell-synth\.so' 'libasound_module_ctl'; do
    maps_library "$library" && fail "idle, the program has mapped ${library//\\/}" ||
        pass "idle, the program has not mapped ${library//\\/}"
done

start_recording "$E2E_DIR/music.raw"
xdotool mousemove $((WIN_X + SPOT_MUSIC_BUTTON[0])) $((WIN_Y + SPOT_MUSIC_BUTTON[1]))
wait_until 5 maps_library 'libfluidsynth\.so' && pass "pointed at, the music button maps FluidSynth" ||
    fail "pointed at, the music button leaves FluidSynth unmapped"
wait_until 5 maps_library 'libasound_module_ctl' && pass "pointed at, the music button opens the mixer" ||
    fail "pointed at, the music button leaves the mixer closed"
caption_matches "Horatell" && pass "no song starts from a hover" || fail "a hover started a song: $(caption)"

# The warm-up reads the soundfont after mapping the library; then a click.
sleep 1
clicked=$(date +%s.%N)  # before xdotool's start-up, which then counts against the program
xdotool click 1
wait_until 10 caption_matches "Horatell \[*/Melodi_ett.Mid\]" && pass "the click plays the first song" ||
    fail "no song after the click: $(caption)"
sleep 2
stop_recording_expecting_music "$E2E_DIR/music.raw" "$clicked" 1.0

click_exit_button
expect_clean_exit 10
e2e_finish
