#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Horatell developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# A screen reader (through AT-SPI) sees the player's controls also while the panel is
# closed, and can ask them to press. A hidden control does not act: pressing "Play the
# song again from the start" and "Volume up" with the panel closed starts no engine (the
# synthesizer stays unloaded), plays no sound, leaves the caption alone and the master
# volume where it was. Once the panel is open, the same presses act.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
binary=$1

e2e_init_with_sound
# Screen readers find the program on the accessibility bus of the test's session bus.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# Level 8 of 15 on both channels: a step up would show.
pactl set-sink-volume "$HORATELL_TEST_SINK" 34953 34953
sink_volume() { pactl get-sink-volume "$HORATELL_TEST_SINK" | awk 'NR == 1 { print $3 "/" $10 }'; }
before=$(sink_volume)

maps_synthesizer() { grep -qE '/horatell-synth\.so$' "/proc/$PROGRAM_PID/maps"; }

start_program "$binary" "2026-12-12 10:05:30"
expect_window
start_stream_watch "$E2E_DIR/streams.txt"
atspi_press "Play the song again from the start" "Volume up" | sed 's/^/  /'
# The play button would act after its press pause, the song starting within a second.
! wait_until 1.5 output_is_not Horatell caption && pass "the caption stays Horatell" ||
    fail "the caption became $(caption)"
maps_synthesizer && fail "a hidden play button started an engine" ||
    pass "no engine: the synthesizer is not loaded"
[ "$(sink_volume)" = "$before" ] && pass "a hidden volume button leaves the volume at $before" ||
    fail "a hidden volume button changed the volume from $before to $(sink_volume)"
streams=$(stop_stream_watch "$E2E_DIR/streams.txt")
[ "$streams" = 0 ] && pass "no sound played" || fail "$streams sounds played"

# With the panel open the same presses act: the presses above did reach the program.
atspi_press "Play the next song" | sed 's/^/  /'
wait_until 10 caption_matches "Horatell \[*/Melodi_ett.Mid\]" || fail "no song: the caption is $(caption)"
atspi_press "Volume up" | sed 's/^/  /'
wait_until 5 output_is_not "$before" sink_volume && pass "the open panel's volume up acts: $(sink_volume)" ||
    fail "the open panel's volume up did nothing"
start_stream_watch "$E2E_DIR/streams.txt"
atspi_press "Play the song again from the start" | sed 's/^/  /'
new_streams() { grep -q "'new' on sink-input" "$E2E_DIR/streams.txt"; }
wait_until 5 new_streams && pass "the open panel's play button clicks and plays" ||
    fail "the open panel's play button played nothing"
stop_stream_watch "$E2E_DIR/streams.txt" >/dev/null

click_exit_button
expect_clean_exit 10
e2e_finish
