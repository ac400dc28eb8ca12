#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Horatell developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The real program steps the system's master volume: while a song plays, the plus
# picture raises the sound server's sink volume by one level and minus brings it back.
# On a muted sink minus keeps the sound off and plus turns it on.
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
sleep 2

click_volume_up_button
sleep 1
raised=$(sink_volume)
click_volume_down_button
sleep 1
lowered=$(sink_volume)
echo "  sink volume before $before, after plus $raised, after minus $lowered"
[ "$raised" = "39322/39322" ] && pass "plus raises both channels one level" || fail "after plus: $raised"
[ "$lowered" = "$before" ] && pass "minus brings it back" || fail "after minus: $lowered (before: $before)"

sink_mute() { pactl get-sink-mute "$HORATELL_TEST_SINK" | awk '{ print $2 }'; }
pactl set-sink-mute "$HORATELL_TEST_SINK" 1
sleep 1
click_volume_down_button
sleep 1
[ "$(sink_mute)" = yes ] && pass "minus leaves a muted sink muted" || fail "minus unmuted the sink"
click_volume_up_button
sleep 1
[ "$(sink_mute)" = no ] && pass "plus turns a muted sink on" || fail "after plus the sink is still muted"
[ "$(sink_volume)" = "$before" ] && pass "and steps it as before" || fail "after minus, plus: $(sink_volume)"

click_exit_button
expect_clean_exit 10
after_exit=$(sink_volume)
[ "$after_exit" = "$before" ] && pass "the volume stays after the program ends" || fail "after exit: $after_exit"
e2e_finish
