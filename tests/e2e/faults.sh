#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Horatell developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The real program with odd files in place of its own, heard through a private sound
# server: a named pipe as a song and as a recording is passed over at once, and a chime
# one hour long plays its first 5 seconds only. Meanwhile the readout keeps changing and
# the exit button works. Started under nohup, the clock survives SIGHUP. Without its music
# module the music button opens the panel and closes it at once, with one warning.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
binary=$1

e2e_init_with_sound
copy=$(copy_program "$binary")
folder=$(dirname "$copy")
# A low-latency reader keeps the null sink from delaying every sound by a second or two.
start_recording "$E2E_DIR/heard.raw"

# The readout changes within the given seconds: the interface thread is not held.
expect_readout_moving() {
    local what=$1 seconds=$2
    screenshot "$E2E_DIR/before.png"
    readout_of "$E2E_DIR/before.png" "$E2E_DIR/before-readout.png"
    wait_until "$seconds" readout_changed && pass "$what: the readout keeps changing" ||
        fail "$what: the readout stood still for ${seconds}s"
}
readout_changed() {
    screenshot "$E2E_DIR/after.png"
    readout_of "$E2E_DIR/after.png" "$E2E_DIR/after-readout.png"
    local changed
    changed=$(pixels_differing "$E2E_DIR/before-readout.png" "$E2E_DIR/after-readout.png")
    [ "${changed:-0}" -gt 0 ]
}

# 1. Named pipes nobody writes to, as the first song and as the speaking clock's opening.
rm -f "$folder/Melodi_ett.Mid" "$folder/S_Kloc_A.QVE"
mkfifo "$folder/Melodi_ett.Mid" "$folder/S_Kloc_A.QVE"
start_program "$copy" "2026-12-12 10:23:45" running
expect_window
wait_until 5 hands_drawn "$E2E_DIR/started.png" || fail "the clock did not draw its hands"
click_music_button
# Were the pipe taken for a song, its name would be in the caption within a second.
! wait_until 1 caption_matches "Horatell \[*" && pass "a pipe as the song is not played" ||
    fail "caption $(caption)"
expect_readout_moving "after a pipe as the song" 1.5
move_onto_flag
sleep 0.3
move_onto_face
# The opening is passed over; the hour, minute and second are said (about 3 s): the
# readout is looked at after that.
sleep 4.5
expect_readout_moving "after a pipe as a recording" 1.5
click_exit_button
expect_clean_exit 5 "the program with pipes for files"

# 2. A chime one hour long (a wave header and silence, sparse on disk), struck once at
# the full hour: the clock stands still for 5 s at most.
rm -f "$folder/Melodi_ett.Mid" "$folder/S_Kloc_A.QVE"
cp "$(dirname "$binary")/Melodi_ett.Mid" "$(dirname "$binary")/S_Kloc_A.QVE" "$folder"/
python3 - "$folder/CHIMES.MID" <<'PY'
import struct, sys
rate, data = 8000, 3600 * 8000 * 2  # one hour, 16-bit mono
with open(sys.argv[1], "wb") as out:
    out.write(b"RIFF" + struct.pack("<I", 36 + data) + b"WAVEfmt ")
    out.write(struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16))
    out.write(b"data" + struct.pack("<I", data))
    out.truncate(44 + data)
PY
soxi "$folder/CHIMES.MID" 2>/dev/null | grep -E 'Duration' | sed 's/^/  /'
start_program "$copy" "2026-12-12 07:59:57" running
expect_window
# The hour strikes about 3 s after start; 5 s later the clock runs again.
sleep 9.5
expect_readout_moving "after a chime of one hour" 1.5
click_exit_button
expect_clean_exit 5 "the program after a chime of one hour"

# 3. Started as `setsid nohup horatell &`: SIGHUP stays ignored (bit 0 of SigIgn), so the
# end of the terminal's session leaves the clock running; SIGTERM still ends it cleanly.
# setsid does not fork here (a background job leads no process group): $! is the clock.
setsid nohup "$binary" >"$E2E_DIR/program.log" 2>&1 &
PROGRAM_PID=$!
E2E_PIDS+=("$PROGRAM_PID")
expect_window
ignored=$(awk '/^SigIgn:/ { print $2 }' "/proc/$PROGRAM_PID/status")
(((0x$ignored & 1) == 1)) && pass "under nohup SIGHUP stays ignored (SigIgn $ignored)" ||
    fail "under nohup SigIgn is $ignored: SIGHUP is no longer ignored"
kill -HUP "$PROGRAM_PID"
wait_for_exit "$PROGRAM_PID" 1 && fail "kill -HUP ended the clock started under nohup" ||
    pass "kill -HUP leaves the clock under nohup running"
kill -TERM "$PROGRAM_PID"
expect_clean_exit 5 "the clock under nohup, on SIGTERM,"

# 4. No music module beside the program: as without a soundfont, every song is refused;
# the panel closes at once and nothing runs for it. The first song says why, once.
rm -f "$folder/horatell-synth.so"
start_program "$copy" "2026-12-12 10:23:45" running
expect_window
# The panel (267 x 68 at 52,40) shows its red level meters or the red stop square.
panel_shown() {
    screenshot "$E2E_DIR/panel.png"
    [ "$(convert "$E2E_DIR/panel.png" -crop 267x68+$((WIN_X + 52))+$((WIN_Y + 40)) -fill black \
        -fuzz 20% +opaque "rgb(255,0,0)" -format '%[fx:mean>0]' info:)" = 1 ]
}
for press in first second; do
    click_music_button
    sleep 1
    ! panel_shown && [ "$(caption)" = Horatell ] &&
        pass "without the music module the $press song is refused, the panel closed" ||
        fail "without the music module, after the $press press: caption $(caption), panel shown"
done
warnings=$(grep -c "no synthesizer module" "$E2E_DIR/program.log")
[ "$warnings" = 1 ] && pass "one warning says the module is missing" ||
    fail "$warnings warnings about the missing module"
click_exit_button
expect_clean_exit 5 "the program without its music module"
e2e_finish
