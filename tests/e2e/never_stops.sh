#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Horatell developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The clock never stops for its sounds: inside the four strikes of a quarter to the hour
# the window answers the desktop's ping at once, the readout shows the current second and
# Esc ends the program at once. With the sound server frozen (SIGSTOP) the window still
# answers every key and click at once, the readout moves on, a chime sounds again once the
# server is back, and SIGTERM ends the program cleanly.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
binary=$1
ENVELOPE=$2

e2e_init_with_sound

# Milliseconds the window takes to answer a ping; "none" past 5 s.
ping_ms() { /usr/bin/python3 "$here/wm_ping.py" "$WIN_ID" 5; }
# True while the sound server plays a stream of the program's.
sounding() { [ -n "$(pactl list short sink-inputs 2>/dev/null)" ]; }
silent() { ! sounding; }
readout_now() {
    screenshot "$E2E_DIR/now.png"
    readout_of "$E2E_DIR/now.png" "$E2E_DIR/now-readout.png"
    readout_pattern "$E2E_DIR/now-readout.png"
}

# ---- Inside the strikes of a quarter to the hour ---------------------------------------
start_program "$binary" "2026-12-12 07:44:58" running
expect_window
# 07:45:00 comes 2 s after start; the strikes last until about 07:45:08. Inside the
# second strike (about 07:45:03) the clock must be as alive as ever.
wait_until 10 sounding
sleep 3  # into the second strike
took=$(ping_ms)
[ "$took" != none ] && [ "$took" -le 100 ] && pass "a ping inside the strikes answered in ${took} ms" ||
    fail "a ping inside the strikes answered in ${took} ms (at most 100)"
first=$(readout_now)
# 07:45:0N with N past 0: the pattern of 07:45:00 is "0 1 2 3 4 2 0 0".
[[ $first == "0 1 2 3 4 2 0 "* && $first != "0 1 2 3 4 2 0 0" ]] &&
    pass "the readout inside the strikes shows a second past the quarter ($first)" ||
    fail "the readout inside the strikes reads '$first', not a second past 07:45:00"
if wait_until 3 output_is_not "$first" readout_now; then
    pass "the readout moves on while the chime strikes"
else
    fail "the readout stood still while the chime struck"
fi
sounding && pass "the chime was still striking" ||
    fail "the chime had ended before the checks"
pressed=$(date +%s.%N)
xdotool key Escape
# Polled finely: the limit is short.
for try in $(seq 150); do kill -0 "$PROGRAM_PID" 2>/dev/null || break; sleep 0.02; done
if ! kill -0 "$PROGRAM_PID" 2>/dev/null; then
    ended=$(date +%s.%N)
    took=$(seconds_between "$pressed" "$ended")
    awk -v t="$took" 'BEGIN { exit !(t <= 0.3) }' && pass "Esc inside the strikes ended the program in ${took}s" ||
        fail "Esc inside the strikes took ${took}s to end the program"
fi
expect_clean_exit 3 "the program ended by Esc"

# ---- A frozen sound server --------------------------------------------------------------
start_program "$binary" "2026-12-12 07:59:40" running
expect_window
kill -STOP "$HORATELL_PULSE_PID"
for key in s m period s; do
    xdotool key "$key"
    took=$(ping_ms)
    [ "$took" != none ] && [ "$took" -le 300 ] && pass "key $key with the server frozen: answered in ${took} ms" ||
        fail "key $key with the server frozen: answered in ${took} ms (at most 300)"
done
click_music_button
took=$(ping_ms)
[ "$took" != none ] && [ "$took" -le 300 ] && pass "next song with the server frozen: answered in ${took} ms" ||
    fail "next song with the server frozen: answered in ${took} ms"
# The song plays (unheard) rather than being refused for a mixer that does not answer.
wait_until 3 caption_matches 'Horatell \[*' && pass "the next song plays with the server frozen" ||
    fail "the next song was refused with the server frozen (caption '$(caption)')"
xdotool key x
first=$(readout_now)
wait_until 3 output_is_not "$first" readout_now && pass "the readout moves on with the server frozen" ||
    fail "the readout stood still with the server frozen"
# The server comes back before 08:00:00: what waited plays out, then the hour strikes. The
# recording runs from the start (its first seconds never arrive); the strike is the sound
# heard in its last seconds, after the backlog has ended.
kill -CONT "$HORATELL_PULSE_PID"
start_recording "$E2E_DIR/hour.raw"
wait_until 20 silent || echo "still sounding: $(pactl list short sink-inputs)"
if wait_until 20 sounding; then
    wait_until 10 silent
    sleep 1.5
    stop_recording
    # onset lines: "onset SECONDS-FROM-START SECONDS-BEFORE-THE-END LEVEL"
    strikes=$(onsets_of "$E2E_DIR/hour.raw" | awk '$3 <= 5' | wc -l)
    [ "$strikes" -ge 1 ] && pass "the hour strikes once the server answers again" ||
        fail "a sound opened at the hour but nothing was heard"
else
    stop_recording
    fail "no chime at the hour after the server came back"
fi
# SIGTERM with the server frozen again, a sound under way.
xdotool key s
wait_until 5 sounding
kill -STOP "$HORATELL_PULSE_PID"
xdotool key s
kill -TERM "$PROGRAM_PID"
expect_clean_exit 2 "the program ended by SIGTERM with the server frozen"
kill -CONT "$HORATELL_PULSE_PID"

e2e_finish
