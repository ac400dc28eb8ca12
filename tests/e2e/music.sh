#!/usr/bin/env bash
# The real program plays music: the music button brings a song into the recording of
# the sound server within a short time, the caption names it, the panel shows its title
# and progress, and the red stop button silences it and closes the panel.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
binary=$1
ENVELOPE=$2

e2e_init_with_sound
start_program "$binary" "2026-12-12 10:05:30"
expect_window

start_recording "$E2E_DIR/music.raw"
sleep 3
click_music_button
clicked=$(date +%s.%N)
sleep 6.5
caption=$(xprop -id "$WIN_ID" WM_NAME)
[[ $caption == *"Horatell ["*"/Melodi_ett.Mid]"* ]] && pass "caption $caption" || fail "caption $caption"
shot="$E2E_DIR/playing.png"
screenshot "$shot"
cp "$shot" "${E2E_SCREENSHOT:-/dev/null}" 2>/dev/null
# The slider knob has left the start of its track and a level meter is lit.
lit=$(convert "$shot" -crop 95x40+$((WIN_X + 52 + 172))+$((WIN_Y + 40 + 4)) -fill black -fuzz 20% \
    +opaque "rgb(255,0,0)" -format '%[fx:mean>0]' info:)
[ "$lit" = 1 ] && pass "the level meter moves" || fail "the level meter is dark"

click_stop_music_button
stopped=$(date +%s.%N)
sleep 3
stop_recording
ended=$(date +%s.%N)

"$ENVELOPE" "$E2E_DIR/music.raw" -45 -60 200 >"$E2E_DIR/music.txt"
sed 's/^/  /' "$E2E_DIR/music.txt"
# Times counted back from the end of the recording.
expect_music_after_click "$E2E_DIR/music.txt" "$(seconds_between "$clicked" "$ended")" 1.0
stop_back=$(seconds_between "$stopped" "$ended")
last_loud=$(awk '$1 == "last_loud" { print $3 }' "$E2E_DIR/music.txt")
awk -v o="$last_loud" -v s="$stop_back" 'BEGIN { exit !(o >= s - 0.5) }' &&
    pass "silent from the stop button on" || fail "sound after the stop (until ${last_loud}s before the end, stop ${stop_back}s)"
panel=$(xdotool getwindowgeometry "$WIN_ID" >/dev/null && screenshot "$E2E_DIR/after.png" &&
    convert "$E2E_DIR/after.png" -crop 267x68+$((WIN_X + 52))+$((WIN_Y + 40)) -fill black -fuzz 20% \
        +opaque "rgb(255,0,0)" -format '%[fx:mean>0]' info:)
[ "$panel" = 0 ] && pass "the panel closed" || fail "the panel still shows"

click_exit_button
expect_clean_exit 10
e2e_finish
