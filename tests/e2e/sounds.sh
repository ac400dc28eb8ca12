#!/usr/bin/env bash
# The real program heard: the quarter-hour chime strikes four times at a quarter to the
# hour, one strike after another, and a pointer over the flag says the time aloud.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
binary=$1
ENVELOPE=$2

e2e_init_with_sound

start_recording "$E2E_DIR/chimes.raw"
sleep 1
# The clock reaches 07:45:00 four seconds after start; four strikes take about 8 s.
start_program "$binary" "2026-12-12 07:44:56" running
expect_window
sleep 15
stop_recording

mapfile -t strikes < <(onsets_of "$E2E_DIR/chimes.raw")
printf '  %s\n' "${strikes[@]}"
[ "${#strikes[@]}" = 4 ] && pass "four strikes at a quarter to the hour" || fail "${#strikes[@]} strikes heard"
if [ "${#strikes[@]}" -ge 2 ]; then
    gaps=$(printf '%s\n' "${strikes[@]}" | awk 'NR > 1 { printf "%.2f ", $2 - previous } { previous = $2 }')
    in_turn=$(printf '%s\n' "${strikes[@]}" | awk 'NR > 1 { gap = $2 - previous; if (gap < 1.8 || gap > 2.5) bad = 1 }
        { previous = $2 } END { print bad ? "no" : "yes" }')
    [ "$in_turn" = yes ] && pass "strikes one after another, ${gaps}s apart" || fail "strike spacing $gaps"
fi

# The speaking clock: one pointer move over the flag, then away from it.
start_recording "$E2E_DIR/speech.raw"
sleep 2.5
move_onto_flag
sleep 0.3
move_onto_face
sleep 5
stop_recording
"$ENVELOPE" "$E2E_DIR/speech.raw" >"$E2E_DIR/speech.txt"
cat "$E2E_DIR/speech.txt" | sed 's/^/  /'
words=$(grep -c '^onset' "$E2E_DIR/speech.txt")
loud=$(awk '/^loud/ { print $2 }' "$E2E_DIR/speech.txt")
[ "$words" -ge 4 ] && pass "$words spoken parts heard" || fail "only $words spoken parts heard"
awk -v loud="$loud" 'BEGIN { exit !(loud >= 1.5 && loud <= 5) }' &&
    pass "announcement ${loud}s long" || fail "announcement ${loud}s long"

click_exit_button
expect_clean_exit 10
e2e_finish
