#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Horatell developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The real program heard: the quarter-hour chime strikes four times at a quarter to the
# hour, one strike after another and nothing before, while the screen shows the quarter's
# second on the hands and the readout; a pointer over the flag says the time aloud in
# exactly four parts.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
binary=$1
ENVELOPE=$2

e2e_init_with_sound

start_recording "$E2E_DIR/chimes.raw"
# The clock reaches 07:45:00 four seconds after start; four strikes take about 8 s.
started=$(date +%s.%N)
start_program "$binary" "2026-12-12 07:44:56" running
expect_window
# The first strike begins a little over 4 s after start and lasts about 2 s: two
# screenshots, of which the one that falls within it is looked at.
shot_at=()
for shot in 0 1; do
    sleep $(awk -v s="$started" -v n="$(date +%s.%N)" -v k="$shot" 'BEGIN { print 4.9 + 0.6 * k - (n - s) }')
    shot_at+=("$(date +%s.%N)")
    screenshot "$E2E_DIR/strike$shot.png"
done
# Recording on until the fourth strike has died away.
sleep 10
stop_recording
ended=$(date +%s.%N)

mapfile -t strikes < <(onsets_of "$E2E_DIR/chimes.raw")
printf '  %s\n' "${strikes[@]}"
[ "${#strikes[@]}" = 4 ] && pass "four strikes at a quarter to the hour" || fail "${#strikes[@]} strikes heard"
if [ "${#strikes[@]}" -ge 1 ]; then
    first_back=$(echo "${strikes[0]}" | awk '{ print $3 }')
    start_back=$(seconds_between "$started" "$ended")
    for shot in 0 1; do
        shot_back=$(seconds_between "${shot_at[$shot]}" "$ended")
        into=$(seconds_between "$shot_back" "$first_back")
        awk -v i="$into" 'BEGIN { exit !(i >= 0.1 && i <= 1.9) }' && break
    done
    cp "$E2E_DIR/strike$shot.png" "${E2E_SCREENSHOT:-/dev/null}" 2>/dev/null
    # The clock reaches the quarter 4 s after start: nothing may sound before.
    awk -v f="$first_back" -v s="$start_back" 'BEGIN { exit !(s - f >= 3.5) }' &&
        pass "nothing before the quarter (first strike $(seconds_between "$first_back" "$start_back")s after start)" ||
        fail "a sound $(seconds_between "$first_back" "$start_back")s after start, before the quarter"
    if awk -v i="$into" 'BEGIN { exit !(i >= 0.1 && i <= 1.9) }'; then
        # 07:45:00 on screen: the second hand straight up, and the readout's last two
        # characters those of its first ("07:45:00" reads 0 1 2 3 4 2 0 0).
        second=$(pixel_of "$E2E_DIR/strike$shot.png" $((WIN_X + 185)) $((WIN_Y + 168)))
        [ "$second" = "255,0,255" ] && pass "${into}s into the first strike the second hand shows :00" ||
            fail "${into}s into the first strike the second hand is not at :00 ($second)"
        readout_of "$E2E_DIR/strike$shot.png" "$E2E_DIR/strike-readout.png"
        pattern=$(readout_pattern "$E2E_DIR/strike-readout.png")
        [ "$pattern" = "0 1 2 3 4 2 0 0" ] && pass "the readout shows 07:45:00 during the strike" ||
            fail "the readout during the strike reads as '$pattern', not 07:45:00"
    else
        fail "no screenshot fell within the first strike (the last ${into}s into it)"
    fi
fi
if [ "${#strikes[@]}" -ge 2 ]; then
    gaps=$(printf '%s\n' "${strikes[@]}" | awk 'NR > 1 { printf "%.2f ", $2 - previous } { previous = $2 }')
    in_turn=$(printf '%s\n' "${strikes[@]}" | awk 'NR > 1 { gap = $2 - previous; if (gap < 1.8 || gap > 2.5) bad = 1 }
        { previous = $2 } END { print bad ? "no" : "yes" }')
    [ "$in_turn" = yes ] && pass "strikes one after another, ${gaps}s apart" || fail "strike spacing $gaps"
fi

# The speaking clock: one pointer move over the flag, then away from it.
start_recording "$E2E_DIR/speech.raw"
start_stream_watch "$E2E_DIR/streams.txt"
move_onto_flag
sleep 0.3
move_onto_face
# Recording on while the four parts (about 3 s) are said, and a while after for a fifth.
sleep 5
stop_recording
spoken=$(stop_stream_watch "$E2E_DIR/streams.txt")
[ "$spoken" = 4 ] && pass "one pointer move: four spoken parts played" ||
    fail "one pointer move: $spoken spoken parts played, not four"
"$ENVELOPE" "$E2E_DIR/speech.raw" >"$E2E_DIR/speech.txt"
cat "$E2E_DIR/speech.txt" | sed 's/^/  /'
words=$(grep -c '^onset' "$E2E_DIR/speech.txt")
loud=$(awk '/^loud/ { print $2 }' "$E2E_DIR/speech.txt")
# "Klockan är" may be heard as two sounds.
[ "$words" -ge 4 ] && [ "$words" -le 5 ] && pass "$words spoken sounds heard" ||
    fail "$words spoken sounds heard"
awk -v loud="$loud" 'BEGIN { exit !(loud >= 1.5 && loud <= 5) }' &&
    pass "announcement ${loud}s long" || fail "announcement ${loud}s long"

click_exit_button
expect_clean_exit 10
e2e_finish
