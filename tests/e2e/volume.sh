#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Horatell developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The real program steps the system's master volume: while a song plays, the plus
# picture raises the sound server's sink volume by one level and minus brings it back.
# On a muted sink minus keeps the sound off and plus turns it on, at 100 % too.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
binary=$1

e2e_init_with_sound
# Level 8 of 15 on both channels: 8 * 65536 / 15, rounded.
pactl set-sink-volume "$HORATELL_TEST_SINK" 34953 34953
sink_volume() { pactl get-sink-volume "$HORATELL_TEST_SINK" | awk 'NR == 1 { print $3 "/" $10 }'; }
before=$(sink_volume)

start_program "$binary" "2026-12-12 10:05:30"
expect_window
click_music_button
wait_until 10 caption_matches "Horatell \[*\]" || fail "no song began: the caption is $(caption)"

click_volume_up_button
wait_until 5 output_is_not "$before" sink_volume
raised=$(sink_volume)
click_volume_down_button
wait_until 5 output_is_not "$raised" sink_volume
lowered=$(sink_volume)
echo "  sink volume before $before, after plus $raised, after minus $lowered"
[ "$raised" = "39322/39322" ] && pass "plus raises both channels one level" || fail "after plus: $raised"
[ "$lowered" = "$before" ] && pass "minus brings it back" || fail "after minus: $lowered (before: $before)"

sink_mute() { pactl get-sink-mute "$HORATELL_TEST_SINK" | awk '{ print $2 }'; }
pactl set-sink-mute "$HORATELL_TEST_SINK" 1
wait_until 5 output_is yes sink_mute
# Minus acts once the level drops; the switch is read after that.
click_volume_down_button
wait_until 5 output_is_not "$before" sink_volume || fail "minus did not lower the muted sink"
[ "$(sink_mute)" = yes ] && pass "minus leaves a muted sink muted" || fail "minus unmuted the sink"
click_volume_up_button
wait_until 5 output_is no sink_mute && pass "plus turns a muted sink on" ||
    fail "after plus the sink is still muted"
[ "$(sink_volume)" = "$before" ] && pass "and steps it as before" || fail "after minus, plus: $(sink_volume)"

# At 100 % and muted, plus has no level left to raise and still turns the sound on.
pactl set-sink-volume "$HORATELL_TEST_SINK" 65536 65536
pactl set-sink-mute "$HORATELL_TEST_SINK" 1
click_volume_up_button
wait_until 5 output_is no sink_mute && pass "plus at 100 % turns a muted sink on" ||
    fail "plus at 100 % left the sink muted"
[ "$(sink_volume)" = "65536/65536" ] && pass "and leaves it at 100 %" || fail "plus at 100 %: $(sink_volume)"
pactl set-sink-volume "$HORATELL_TEST_SINK" 34953 34953

click_exit_button
expect_clean_exit 10
after_exit=$(sink_volume)
[ "$after_exit" = "$before" ] && pass "the volume stays after the program ends" || fail "after exit: $after_exit"
e2e_finish
