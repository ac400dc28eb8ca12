#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Horatell developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The real program plays music: the music button brings a song into the recording of
# the sound server within a short time, the caption names it, the panel shows its title,
# its length, the elapsed time and the slider knob moving and the play triangle whole,
# and the red stop button silences it and closes the panel. Then the shortest song plays
# to its end on the real engine: the panel closes and the caption is "Horatell" again.
# The synthesizer is loaded at the first song: the idle clock has none of it mapped.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
binary=$1
ENVELOPE=$2

e2e_init_with_sound
start_program "$binary" "2026-12-12 10:05:30"
expect_window

# Whether the running program has a library mapped whose file name matches a pattern.
maps_library() { grep -qE "/$1[^/]*$" "/proc/$PROGRAM_PID/maps"; }

start_recording "$E2E_DIR/music.raw"
for library in 'libfluidsynth\.so' 'horatell-synth\.so'; do
    maps_library "$library" && fail "idle, the program has mapped ${library//\\/}" ||
        pass "idle, the program has not mapped ${library//\\/}"
done
clicked=$(date +%s.%N)  # before xdotool's start-up, which then counts against the program
click_music_button
wait_until 10 caption_matches "Horatell \[*/Melodi_ett.Mid\]"
caption=$(xprop -id "$WIN_ID" WM_NAME)
[[ $caption == *"Horatell ["*"/Melodi_ett.Mid]"* ]] && pass "caption $caption" || fail "caption $caption"
# Text in a box of the window (x y width height): some pixel lit.
has_text() {
    convert "$1" -crop $4x$5+$((WIN_X + $2))+$((WIN_Y + $3)) -colorspace gray -format '%[fx:maxima>0.3]' info:
}
shot="$E2E_DIR/playing.png"
# Once the music sounds a level meter is lit, and the elapsed time shows once a second
# has passed; the screenshot is kept.
meter_lit() {
    screenshot "$shot"
    lit=$(convert "$shot" -crop 95x40+$((WIN_X + 52 + 172))+$((WIN_Y + 40 + 4)) -fill black -fuzz 20% \
        +opaque "rgb(255,0,0)" -format '%[fx:mean>0]' info:)
    [ "$lit" = 1 ] && [ "$(has_text "$shot" 202 88 40 13)" = 1 ]
}
wait_until 10 meter_lit
cp "$shot" "${E2E_SCREENSHOT:-/dev/null}" 2>/dev/null
[ "$lit" = 1 ] && pass "the level meter moves" || fail "the level meter is dark"
[ "$(has_text "$shot" 52 44 143 17)" = 1 ] && pass "the title shows" || fail "no title"
[ "$(has_text "$shot" 244 88 27 13)" = 1 ] && pass "the length shows" || fail "no length"
tip=$(pixel_of "$shot" $((WIN_X + 52 + 3 + 6)) $((WIN_Y + 40 + 19 + 1)))
[ "$tip" = "85,255,85" ] && pass "the play triangle's tip is seen" || fail "the play triangle's tip is $tip"
# The knob: its white left edge in the track's top row (window 107,59, 84 wide).
knob_x() {
    convert "$1" -crop 84x1+$((WIN_X + 107))+$((WIN_Y + 59)) +repage txt:- |
        awk -F'[,:]' '/#FFFFFF/ { print $1; exit }'
}
convert "$shot" -crop 40x13+$((WIN_X + 202))+$((WIN_Y + 88)) +repage "$E2E_DIR/elapsed-1.png"
knob_before=$(knob_x "$shot")
# Until the elapsed time and the knob have both moved on (one knob pixel is a few seconds).
moved_on() {
    screenshot "$E2E_DIR/later.png"
    convert "$E2E_DIR/later.png" -crop 40x13+$((WIN_X + 202))+$((WIN_Y + 88)) +repage "$E2E_DIR/elapsed-2.png"
    knob_after=$(knob_x "$E2E_DIR/later.png")
    [ "$(pixels_differing "$E2E_DIR/elapsed-1.png" "$E2E_DIR/elapsed-2.png")" -gt 0 ] &&
        [ -n "$knob_before" ] && [ -n "$knob_after" ] && [ "$knob_after" -gt "$knob_before" ]
}
wait_until 10 moved_on
[ "$(has_text "$shot" 202 88 40 13)" = 1 ] &&
    [ "$(pixels_differing "$E2E_DIR/elapsed-1.png" "$E2E_DIR/elapsed-2.png")" -gt 0 ] &&
    pass "the elapsed time moves" || fail "the elapsed time stands still"
[ -n "$knob_before" ] && [ -n "$knob_after" ] && [ "$knob_after" -gt "$knob_before" ] &&
    pass "the knob moves, from $knob_before to $knob_after" || fail "the knob: '$knob_before' then '$knob_after'"

click_stop_music_button
stopped=$(date +%s.%N)
# Recording on for 3 s after the stop: they must be silent.
sleep 3
stop_recording_expecting_music "$E2E_DIR/music.raw" "$clicked" 1.0
sed 's/^/  /' "$E2E_DIR/music.txt"
# Times counted back from the end of the recording.
stop_back=$(seconds_between "$stopped" "$ENDED")
last_loud=$(awk '$1 == "last_loud" { print $3 }' "$E2E_DIR/music.txt")
awk -v o="$last_loud" -v s="$stop_back" 'BEGIN { exit !(o >= s - 0.5) }' &&
    pass "silent from the stop button on" || fail "sound after the stop (until ${last_loud}s before the end, stop ${stop_back}s)"
maps_library 'libfluidsynth\.so' && maps_library 'horatell-synth\.so' &&
    pass "the first song loaded the synthesizer" || fail "no synthesizer mapped after a song"
panel=$(xdotool getwindowgeometry "$WIN_ID" >/dev/null && screenshot "$E2E_DIR/after.png" &&
    convert "$E2E_DIR/after.png" -crop 267x68+$((WIN_X + 52))+$((WIN_Y + 40)) -fill black -fuzz 20% \
        +opaque "rgb(255,0,0)" -format '%[fx:mean>0]' info:)
[ "$panel" = 0 ] && pass "the panel closed" || fail "the panel still shows"

# The shortest song, the third (85 s), played to its end, heard after the second.
start_recording "$E2E_DIR/later.raw"
click_music_button
wait_until 5 caption_matches "Horatell \[*\]"  # the second song
click_stop_music_button
wait_until 5 output_is Horatell caption
clicked=$(date +%s.%N)  # before xdotool's start-up, which then counts against the program
click_music_button
wait_until 5 caption_matches "Horatell \[*/Melodi_tre.Mid\]"
# Recording on for the song's first notes, which must come within a second of the click.
sleep 1.5
stop_recording_expecting_music "$E2E_DIR/later.raw" "$clicked" 1.0
caption=$(xprop -id "$WIN_ID" WM_NAME)
[[ $caption == *"/Melodi_tre.Mid]"* ]] && pass "the third song plays" || fail "caption $caption"
for tries in $(seq 110); do
    caption=$(xprop -id "$WIN_ID" WM_NAME)
    [[ $caption == *'"Horatell"'* ]] && break
    sleep 1
done
[[ $caption == *'"Horatell"'* ]] && pass "at the song's end the caption is Horatell again ($tries s)" ||
    fail "after the song the caption is $caption"
screenshot "$E2E_DIR/ended.png"
closed=$(convert "$E2E_DIR/ended.png" -crop 267x68+$((WIN_X + 52))+$((WIN_Y + 40)) -fill black -fuzz 20% \
    +opaque "rgb(255,0,0)" -format '%[fx:mean>0]' info:)
[ "$closed" = 0 ] && pass "the panel closed at the song's end" || fail "the panel still shows after the song"

click_exit_button
expect_clean_exit 10
e2e_finish
