#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Horatell developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The media controls, driven by playerctl (a real MPRIS client) on the test's own session
# bus. The idle clock offers no player; the music button brings org.mpris.MediaPlayer2.horatell
# with the status, the song's title and length and the position. play-pause halts the song
# where it is (silent, the elapsed time and the knob standing still, the meters dark, the
# panel open) and resumes it there; next and previous change the song, as the caption and
# the panel's title show; stop is the red square (the panel stays open) and play-pause then
# starts the song again from its beginning. Every change reaches a client following the
# player (PropertiesChanged). When the panel closes the name is released; Quit ends the
# program.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
binary=$1
ENVELOPE=$2

command -v playerctl >/dev/null || { echo "FAIL: playerctl is not installed"; exit 1; }

e2e_init_with_sound
start_program "$binary" "2026-12-12 10:05:30"
expect_window

mpris() { timeout 5 playerctl -p horatell "$@" 2>/dev/null; }
name_owned() {
    timeout 5 dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.mpris.MediaPlayer2.horatell 2>/dev/null |
        grep -q 'boolean true'
}
name_free() { ! name_owned; }
# True when a number is below another: below 1.5 3.
below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }
position_above() { below "$1" "$(mpris position)"; }
# The panel on a screenshot: the red of its frame, the lit red rungs of the level meter
# (window 224,44), the elapsed time (window 202,88) and the title (window 52,44).
panel_shows() {
    convert "$1" -crop 267x68+$((WIN_X + 52))+$((WIN_Y + 40)) -fill black -fuzz 20% \
        +opaque "rgb(255,0,0)" -format '%[fx:mean>0]' info:
}
# (A lit rung is pure red; a dark one is 170,0,0.)
meter_lit_in() {
    convert "$1" -crop 95x40+$((WIN_X + 224))+$((WIN_Y + 44)) -fill black -fuzz 10% \
        +opaque "rgb(255,0,0)" -format '%[fx:mean>0]' info:
}
meter_lit() { screenshot "$E2E_DIR/meter.png" && [ "$(meter_lit_in "$E2E_DIR/meter.png")" = 1 ]; }
crop_elapsed() { convert "$1" -crop 40x13+$((WIN_X + 202))+$((WIN_Y + 88)) +repage "$2"; }
crop_title() { convert "$1" -crop 143x17+$((WIN_X + 52))+$((WIN_Y + 44)) +repage "$2"; }
now() { date +%s.%N; }
# Seconds of sound (louder than the silence threshold) in the recording between two
# moments (now's), placed from its end, which stopped at ENDED: loud_between FROM TO.
loud_between() {
    local raw=$E2E_DIR/sound.raw length from to
    length=$(stat -c %s "$raw" | awk '{ print $1 / 2 / 44100 }')
    from=$(awk -v l="$length" -v e="$ENDED" -v t="$1" 'BEGIN { s = l - (e - t); print s < 0 ? 0 : s }')
    to=$(awk -v l="$length" -v e="$ENDED" -v t="$2" 'BEGIN { print l - (e - t) }')
    sox -t raw -r 44100 -e signed -b 16 -c 1 "$raw" -t raw "$E2E_DIR/part.raw" trim "$from" "=$to" 2>/dev/null
    "$ENVELOPE" "$E2E_DIR/part.raw" -45 -60 200 | awk '$1 == "loud" { print $2 }'
}

# The idle clock offers no player.
name_owned && fail "idle, org.mpris.MediaPlayer2.horatell is on the bus" ||
    pass "idle, no player on the bus"
[ -z "$(mpris status)" ] && pass "idle, playerctl finds no player" ||
    fail "idle, playerctl: $(mpris status)"

# A client following the player, as a desktop applet does: it hears every change.
timeout 120 playerctl -p horatell --follow status >"$E2E_DIR/follow.txt" 2>/dev/null &
E2E_PIDS+=($!)
sleep 0.5

# One recording from before the music to the end: the test's sound server holds up a
# song's stream that starts without a reader of its monitor, or that a reader joins late.
start_recording "$E2E_DIR/sound.raw"
click_music_button
wait_until 10 output_is Playing mpris status && pass "playing: playerctl status says Playing" ||
    fail "after the music button playerctl status says '$(mpris status)'"
name_owned && pass "the panel open, the name is on the bus" || fail "the panel open, no name"
title=$(mpris metadata xesam:title)
[ "$title" = "Melodi ett" ] && pass "title $title" || fail "title '$title'"
# (playerctl prints an object path in quotes.)
track=$(mpris metadata mpris:trackid | tr -d "'")
[ "$track" = /io/github/horatell/Horatell/song1 ] && pass "track id $track" || fail "track id '$track'"
length=$(mpris metadata mpris:length)
expected=$(/usr/bin/python3 -c "import mido, sys; print(round(mido.MidiFile(sys.argv[1]).length * 1e6))" \
    "$(dirname "$binary")/Melodi_ett.Mid" 2>/dev/null)
if [ -n "$expected" ]; then
    awk -v l="$length" -v e="$expected" 'BEGIN { d = l - e; exit !(l != "" && d < 100000 && d > -100000) }' &&
        pass "length $length us (the file's $expected)" || fail "length '$length' us, the file's $expected"
else
    [[ $length =~ ^[0-9]+$ ]] && [ "$length" -gt 60000000 ] && pass "length $length us" ||
        fail "length '$length'"
fi
identity=$(timeout 5 dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.horatell \
    /org/mpris/MediaPlayer2 org.freedesktop.DBus.Properties.Get string:org.mpris.MediaPlayer2 \
    string:Identity 2>&1 | awk -F'"' '/string/ { print $2 }')
[ "$identity" = Horatell ] && pass "Identity $identity" || fail "Identity '$identity'"
wait_until 10 caption_matches "Horatell \[*/Melodi_ett.Mid\]" && pass "caption $(caption)" ||
    fail "caption $(caption)"

# Played on until the meters are on (from the fourth second): the position counts.
wait_until 15 meter_lit && pass "the meters are lit" || fail "the meters stay dark"
wait_until 5 position_above 4 && pass "position $(mpris position) s" ||
    fail "position '$(mpris position)'"

# Pause: the song halts where it is, the panel open.
played_from=$(now)
sleep 1
paused_at=$(now)
mpris play-pause
wait_until 5 output_is Paused mpris status && pass "play-pause: Paused" ||
    fail "after play-pause the status is '$(mpris status)'"
halted=$(mpris position)
sleep 0.5  # the last notes die away
screenshot "$E2E_DIR/paused-1.png"
quiet_from=$(now)
sleep 2
screenshot "$E2E_DIR/paused-2.png"
[ "$(mpris position)" = "$halted" ] && pass "paused, the position stands at $halted s" ||
    fail "paused, the position moved from $halted to $(mpris position)"
crop_elapsed "$E2E_DIR/paused-1.png" "$E2E_DIR/elapsed-1.png"
crop_elapsed "$E2E_DIR/paused-2.png" "$E2E_DIR/elapsed-2.png"
[ "$(pixels_differing "$E2E_DIR/elapsed-1.png" "$E2E_DIR/elapsed-2.png")" = 0 ] &&
    pass "paused, the elapsed time stands still" || fail "paused, the elapsed time moves"
[ "$(panel_shows "$E2E_DIR/paused-2.png")" = 1 ] && pass "paused, the panel stays open" ||
    fail "paused, the panel closed"
[ "$(meter_lit_in "$E2E_DIR/paused-2.png")" = 0 ] && pass "paused, the meters are dark" ||
    fail "paused, the meters are lit"
caption_matches "Horatell \[*/Melodi_ett.Mid\]" && pass "paused, the caption names the song" ||
    fail "paused, caption $(caption)"
name_owned && pass "paused, the name stays" || fail "paused, the name has gone"

# Play: the song goes on from where it halted, heard again.
resumed_at=$(now)
mpris play-pause
wait_until 5 output_is Playing mpris status && pass "play-pause again: Playing" ||
    fail "after the second play-pause the status is '$(mpris status)'"
resumed=$(mpris position)
below "$resumed" "$(awk -v h="$halted" 'BEGIN { print h + 1.5 }')" && ! below "$resumed" "$halted" &&
    pass "resumed at $resumed s, halted at $halted s" ||
    fail "resumed at '$resumed' s, halted at $halted s"
wait_until 5 position_above "$(awk -v r="$resumed" 'BEGIN { print r + 1 }')" &&
    pass "resumed, the position goes on" || fail "resumed, the position stands at $(mpris position)"
wait_until 5 meter_lit && pass "resumed, the meters are lit again" || fail "resumed, the meters stay dark"

sleep 1
heard_until=$(now)

# Next and previous: another song, named by MPRIS, the caption and the panel's title.
screenshot "$E2E_DIR/first.png"
crop_title "$E2E_DIR/first.png" "$E2E_DIR/title-1.png"
mpris next
wait_until 5 output_is "Melodi två" mpris metadata xesam:title && pass "next: Melodi två" ||
    fail "after next the title is '$(mpris metadata xesam:title)'"
wait_until 5 caption_matches "Horatell \[*/Melodi_två.Mid\]" && pass "next: caption $(caption)" ||
    fail "after next the caption is $(caption)"
[ "$(mpris status)" = Playing ] && pass "next: Playing" || fail "after next: $(mpris status)"
screenshot "$E2E_DIR/second.png"
crop_title "$E2E_DIR/second.png" "$E2E_DIR/title-2.png"
[ "$(pixels_differing "$E2E_DIR/title-1.png" "$E2E_DIR/title-2.png")" -gt 0 ] &&
    pass "next: the panel shows another title" || fail "next: the panel's title is unchanged"
mpris previous
wait_until 5 output_is "Melodi ett" mpris metadata xesam:title && pass "previous: Melodi ett" ||
    fail "after previous the title is '$(mpris metadata xesam:title)'"
wait_until 5 caption_matches "Horatell \[*/Melodi_ett.Mid\]" && pass "previous: caption $(caption)" ||
    fail "after previous the caption is $(caption)"
screenshot "$E2E_DIR/again.png"
crop_title "$E2E_DIR/again.png" "$E2E_DIR/title-3.png"
[ "$(pixels_differing "$E2E_DIR/title-1.png" "$E2E_DIR/title-3.png")" = 0 ] &&
    pass "previous: the panel shows the first title again" || fail "previous: the panel's title differs"

# Stop: the red square, the panel open; then play-pause starts the song from its beginning.
wait_until 5 position_above 2
mpris stop
wait_until 5 output_is Stopped mpris status && pass "stop: Stopped" ||
    fail "after stop the status is '$(mpris status)'"
screenshot "$E2E_DIR/stopped.png"
[ "$(panel_shows "$E2E_DIR/stopped.png")" = 1 ] && name_owned &&
    pass "stopped, the panel stays open and the name on the bus" || fail "stopped, the panel or name has gone"
sleep 0.5  # the last notes die away
stopped_from=$(now)
sleep 1
stopped_until=$(now)
mpris play-pause
wait_until 5 output_is Playing mpris status && pass "play-pause after stop: Playing" ||
    fail "after stop and play-pause: '$(mpris status)'"
from=$(mpris position)
below "$from" 1.5 && pass "the song starts again from its beginning ($from s)" ||
    fail "after stop, play started at $from s"

# What was heard: the song, silence while paused, the song again, silence once stopped.
sleep 1.5
stop_recording
ENDED=$(now)
loud=$(loud_between "$played_from" "$paused_at")
[ -n "$loud" ] && below 0.3 "$loud" && pass "playing, heard (${loud}s of sound)" ||
    fail "playing, ${loud}s of sound"
loud=$(loud_between "$quiet_from" "$resumed_at")
[ -n "$loud" ] && below "$loud" 0.001 && pass "paused, silent" || fail "paused, ${loud}s of sound"
loud=$(loud_between "$(awk -v r="$resumed_at" 'BEGIN { printf "%.3f", r + 0.5 }')" "$heard_until")
[ -n "$loud" ] && below 0.3 "$loud" && pass "resumed, heard again (${loud}s of sound)" ||
    fail "resumed, ${loud}s of sound"
loud=$(loud_between "$stopped_from" "$stopped_until")
[ -n "$loud" ] && below "$loud" 0.001 && pass "stopped, silent" || fail "stopped, ${loud}s of sound"
loud=$(loud_between "$(awk -v r="$stopped_until" 'BEGIN { printf "%.3f", r + 0.5 }')" "$ENDED")
[ -n "$loud" ] && below 0.3 "$loud" && pass "played after the stop, heard (${loud}s of sound)" ||
    fail "played after the stop, ${loud}s of sound"

# Every change reached the following client.
followed() {
    seen=$(uniq "$E2E_DIR/follow.txt" | grep -x 'Playing\|Paused\|Stopped' | tr '\n' ' ')
    [[ $seen == *"Playing Paused Playing Stopped Playing "* ]]
}
wait_until 5 followed &&
    pass "a following client saw: $seen" || fail "a following client saw: '$seen'"

# Closing the panel releases the name.
click_stop_music_button
wait_until 5 name_free && pass "the panel closed, the name is released" ||
    fail "the panel closed, the name stays"
[ -z "$(mpris status)" ] && pass "playerctl finds no player any more" ||
    fail "after closing, playerctl: $(mpris status)"
wait_until 5 output_is Horatell caption

# Open again: the player is back; Quit ends the program.
start_recording "$E2E_DIR/reopened.raw"
click_music_button
wait_until 10 output_is Playing mpris status && pass "opened again: Playing" ||
    fail "opened again: '$(mpris status)'"
[ "$(mpris metadata xesam:title)" = "Melodi två" ] && pass "opened again: Melodi två" ||
    fail "opened again: '$(mpris metadata xesam:title)'"
timeout 5 dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.horatell \
    /org/mpris/MediaPlayer2 org.mpris.MediaPlayer2.Quit >/dev/null 2>&1 &&
    pass "Quit answered" || fail "Quit was not answered"
expect_clean_exit 10 "the program, after Quit,"
stop_recording
e2e_finish
