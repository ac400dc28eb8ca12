#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Horatell developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The fault table: the real program under Xvfb, one fresh run a row, against missing,
# empty and foreign files, no soundfont, no sound device, no mixer, jumps of the time of
# day and a storm of clicks. Every row must leave the program running and ticking, its
# caption and panel telling the truth, and the exit button ending it cleanly.
#
#   bench/faults.sh BUILD_BIN_DIR [ROW...]
#
# Runs as root (the no-soundfont row hides /usr/share/sounds/sf2 in a mount namespace of
# its own). The click storm uses the sanitizer build (ASAN_BIN_DIR, by default
# build-asan/bin). Writes the table to build-bench/faults-table.md (FAULTS_RESULTS); the committed one is in bench/RESULTS.md.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/.." && pwd)
source "$repo/tests/e2e/lib.sh"
source "$repo/tests/e2e/private-pulse.sh"

[ $# -ge 1 ] || { echo "usage: $0 BUILD_BIN_DIR [ROW...]" >&2; exit 2; }
BIN_DIR=$(cd "$1" && pwd) || exit 2
shift
ASAN_BIN_DIR=${ASAN_BIN_DIR:-$repo/build-asan/bin}
RESULTS=${FAULTS_RESULTS:-$here/../build-bench/faults-table.md}
mkdir -p "$(dirname "$RESULTS")"
CLICKS=${FAULTS_CLICKS:-2000}
ONLY=("$@")

FAKETIME_LIB=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n 1)
SANITIZER_REPORT='AddressSanitizer|LeakSanitizer|runtime error:|UndefinedBehaviorSanitizer'

# Away from every control: the face below the readout.
AWAY=(185 330)

e2e_init
start_private_pulse "$E2E_DIR/pulse" || { echo "no private PulseAudio server" >&2; exit 1; }
start_xvfb || exit 1

ROWS=()  # "| row | what was done | result | notes |" lines

# ---- one row's program --------------------------------------------------------------

# The time of day the program sees is real time plus the offset in the rc file, which a
# row may rewrite while the program runs; the monotonic clock stays real, as it does
# when a user or NTP sets the clock.
set_clock() {  # set_clock "2026-12-12 10:14:50" | set_clock_by SECONDS
    CLOCK_OFFSET=$(($(date -u -d "$1" +%s) - $(date -u +%s)))
    echo "$(printf '%+d' "$CLOCK_OFFSET")" >"$ROW_DIR/faketime.rc"
}
set_clock_by() {
    CLOCK_OFFSET=$((CLOCK_OFFSET + $1))
    echo "$(printf '%+d' "$CLOCK_OFFSET")" >"$ROW_DIR/faketime.rc"
}

# start_row_program BIN_DIR_COPY [ENV=VALUE...]; ROW_WRAP may hold a command prefix.
start_row_program() {
    local folder=$1
    shift
    local binary="$folder/horatell" preload=$FAKETIME_LIB asan
    # The sanitizer runtime must come first in LD_PRELOAD.
    asan=$(ldd "$binary" | awk '/libasan/ { print $3 }')
    [ -n "$asan" ] && preload="$asan:$preload"
    "${ROW_WRAP[@]}" env "$@" LD_PRELOAD="$preload" FAKETIME_TIMESTAMP_FILE="$ROW_DIR/faketime.rc" \
        FAKETIME_CACHE_DURATION=1 FAKETIME_DONT_FAKE_MONOTONIC=1 \
        ASAN_OPTIONS=detect_leaks=1 \
        LSAN_OPTIONS="suppressions=$repo/tests/sanitizer/lsan.supp:print_suppressions=1" \
        UBSAN_OPTIONS=print_stacktrace=1 \
        "$binary" >"$ROW_DIR/program.out" 2>"$ROW_DIR/program.err" &
    PROGRAM_PID=$!
    E2E_PIDS+=("$PROGRAM_PID")
}

# ---- checks ---------------------------------------------------------------------------

note() { ROW_NOTES+=("$*"); }
bad() {
    ROW_OK=0
    note "FAILED: $*"
    echo "  FAILED: $*"
}

caption() { xprop -id "$WIN_ID" WM_NAME 2>/dev/null | sed -n 's/^WM_NAME([^)]*) = "\(.*\)"$/\1/p'; }

# Red level meters lit inside the music panel: a song is sounding with the panel open.
meters_lit() {
    screenshot "$ROW_DIR/panel.png"
    convert "$ROW_DIR/panel.png" -crop 267x68+$((WIN_X + 52))+$((WIN_Y + 40)) -fill black \
        -fuzz 20% +opaque "rgb(255,0,0)" -format '%[fx:mean>0]' info:
}

# Alive, responding, and the hands move: a picture of the dial, then more every half
# second until one differs. Sounds play to their end before the next tick (a chime of
# four strikes holds the hands about ten seconds), so up to 20 s is allowed; a wait
# longer than 3 s goes into the notes.
check_ticking() {
    local label=$1 limit=${2:-20} a="$ROW_DIR/dial-a.png" b="$ROW_DIR/dial-b.png" diff tries
    local dial=201x101+$((WIN_X + 85))+$((WIN_Y + 163)) started=$(date +%s.%N)
    if ! kill -0 "$PROGRAM_PID" 2>/dev/null; then
        bad "$label: the program ended"
        return 1
    fi
    screenshot "$a"
    convert "$a" -crop "$dial" +repage "$a"
    for tries in $(seq $((limit * 2))); do
        sleep 0.5
        screenshot "$b"
        convert "$b" -crop "$dial" +repage "$b"
        diff=$(compare -metric AE "$a" "$b" null: 2>&1)
        [ -n "$diff" ] && [ "${diff%% *}" != 0 ] && break
    done
    local waited
    waited=$(awk -v s="$started" -v e="$(date +%s.%N)" 'BEGIN { printf "%.1f", e - s }')
    if [ -z "$diff" ] || [ "${diff%% *}" = 0 ]; then
        bad "$label: the hands stood still for ${waited} s"
        return 1
    fi
    awk -v w="$waited" 'BEGIN { exit !(w > 3) }' && note "$label: hands moved after ${waited} s"
    xdotool getwindowname "$WIN_ID" >/dev/null 2>&1 || bad "$label: the window is gone"
}

# The caption names a song exactly when one sounds with its panel open.
check_caption() {
    local label=$1 expect=$2 title lit
    title=$(caption)
    lit=$(meters_lit)
    case $expect in
    idle)
        [ "$title" = Horatell ] || bad "$label: caption \"$title\" with no song playing"
        [ "$lit" = 0 ] || bad "$label: the level meters move with no song"
        ;;
    song)
        [[ $title == "Horatell ["*".Mid]" ]] || bad "$label: caption \"$title\" while a song plays"
        [ "$lit" = 1 ] || bad "$label: the panel shows no level meters while the caption names a song"
        ;;
    silent-song)  # playing without a sound device: the meters still run
        [[ $title == "Horatell ["*".Mid]" ]] || bad "$label: caption \"$title\" while a song plays"
        ;;
    *)  # played or refused, but never a stale or broken caption
        [[ $title == Horatell || $title == "Horatell ["*".Mid]" ]] || bad "$label: caption \"$title\""
        ;;
    esac
}

# The red stop button. The engine stops once the sound server has taken what it was
# given: with no reader on the null sink that is 1 to 2 s, so the caption may follow late.
# A stop that arrives while an earlier click still waits out its pause runs first, and
# the earlier click's song starts after it (clicks nest); the caption then rightly names
# that song, and a second stop must end it.
stop_song() {
    local started=$SECONDS tries attempt
    for attempt in 1 2; do
        click_stop_music_button
        for tries in $(seq 24); do
            sleep 0.25
            [ "$(caption)" = Horatell ] && break
        done
        [ "$(caption)" = Horatell ] && break
        note "a song played on after the stop (nested click); stopped again"
    done
    sleep 0.5
    [ $((SECONDS - started)) -ge 3 ] && note "stop took $((SECONDS - started)) s"
}

# A song from the music button, its play and stop buttons, then the red stop button.
act_song() {
    local expect=${1:-song}
    click_music_button
    sleep 4
    check_caption "song" "$expect"
    click_stop_song_button
    sleep 1
    click_restart_song_button
    # The button's click sound reaches the null sink late; a stop clicked before it ends
    # runs inside the play click, and the song then starts after it, as clicks nest.
    sleep 4
    stop_song
    check_caption "after the stop" idle
}

# The music button once for each of the seven songs.
act_every_song() {
    local expect=$1 n
    for n in 1 2 3 4 5 6 7; do
        click_music_button
        sleep 2
        check_caption "song $n" "$expect"
        [ "$expect" = idle ] || stop_song
    done
}

act_speak() {
    move_onto_flag
    sleep 0.3
    xdotool mousemove $((WIN_X + AWAY[0])) $((WIN_Y + AWAY[1]))
    sleep 5
}

act_volume() {
    click_music_button
    sleep 2
    local n
    for n in 1 2 3; do click_volume_down_button; sleep 0.3; done
    for n in 1 2 3 4 5; do click_volume_up_button; sleep 0.3; done
    sleep 1
    check_caption "volume steps" song
    stop_song
    check_caption "after the stop" idle
}

# ---- rows -----------------------------------------------------------------------------

# run_row NAME "what" PREPARE ACTION [ENV=VALUE...]; PREPARE edits $ROW_BIN.
run_row() {
    local name=$1 what=$2 prepare=$3 action=$4
    shift 4
    if [ ${#ONLY[@]} -gt 0 ] && [[ " ${ONLY[*]} " != *" $name "* ]]; then
        return
    fi
    echo "== $name: $what"
    ROW_DIR="$E2E_DIR/$name"
    ROW_BIN="$ROW_DIR/bin"
    ROW_OK=1
    ROW_NOTES=()
    ROW_WRAP=()
    mkdir -p "$ROW_DIR"
    cp -a "${ROW_SOURCE:-$BIN_DIR}" "$ROW_BIN"
    rm -f "$ROW_BIN"/*.sf2 "$ROW_BIN"/*.sf3 2>/dev/null
    set_clock "2026-12-12 10:14:50"
    "$prepare"
    local started=$SECONDS
    start_row_program "$ROW_BIN" "$@"
    if ! find_window; then
        bad "no window appeared"
    else
        sleep 1.5
        check_ticking "at start"
        "$action"
        check_ticking "after the fault"
        check_caption "at the end" idle
        xdotool mousemove $((WIN_X + AWAY[0])) $((WIN_Y + AWAY[1]))
        click_exit_button
    fi
    local status=none
    if wait_for_exit "$PROGRAM_PID" 30; then
        wait "$PROGRAM_PID"
        status=$?
        [ "$status" = 0 ] || bad "exit status $status"
    else
        bad "still running 30 s after the exit button"
        kill -TERM "$PROGRAM_PID" 2>/dev/null
        wait "$PROGRAM_PID" 2>/dev/null
    fi
    if grep -Eq "$SANITIZER_REPORT" "$ROW_DIR/program.err"; then
        bad "sanitizer report: $(grep -Em1 "$SANITIZER_REPORT" "$ROW_DIR/program.err")"
        cp "$ROW_DIR/program.err" "$here/faults-$name.err" 2>/dev/null
    fi
    # Leaks the suppressions file let pass, by template.
    local suppressed
    suppressed=$(awk '/Suppressions used:/ { on = 1; next } /^-+$/ { on = 0 }
        on && /^ *[0-9]+ +[0-9]+ / { printf "%s%s x%s", sep, $3, $1; sep = ", " }' "$ROW_DIR/program.err")
    [ -n "$suppressed" ] && note "leaks suppressed: $suppressed"
    local result=pass
    [ "$ROW_OK" = 1 ] || result=FAIL
    local notes
    notes=$(printf '%s; ' "${ROW_NOTES[@]}")
    notes=${notes%; }
    [ -n "$notes" ] || notes="exit $status"
    ROWS+=("| $name | $what | $result ($((SECONDS - started)) s) | $notes |")
    echo "   $result"
}

nothing() { :; }

recordings() { ls "$ROW_BIN" | grep -E '\.QVE$|^CHIMES\.MID$'; }
songs() { ls "$ROW_BIN" | grep -E '^Melodi_.*\.Mid$'; }

remove_recordings() { recordings | while read -r f; do rm "$ROW_BIN/$f"; done; }
empty_recordings() { recordings | while read -r f; do : >"$ROW_BIN/$f"; done; }
garbage_recordings() {
    recordings | while read -r f; do head -c 20000 /dev/urandom >"$ROW_BIN/$f"; done
}
midi_for_recordings() {
    recordings | while read -r f; do cp "$BIN_DIR/Melodi_ett.Mid" "$ROW_BIN/$f"; done
}
remove_speech_intro() { rm "$ROW_BIN/S_Kloc_A.QVE"; }
remove_hour_word() { rm "$ROW_BIN/S_10.QVE"; }
remove_chime() { rm "$ROW_BIN/CHIMES.MID"; }
remove_blip() { rm "$ROW_BIN/blip.QVE"; }
remove_songs() { songs | while read -r f; do rm "$ROW_BIN/$f"; done; }
empty_songs() { songs | while read -r f; do : >"$ROW_BIN/$f"; done; }
garbage_songs() { songs | while read -r f; do head -c 20000 /dev/urandom >"$ROW_BIN/$f"; done; }
wave_for_songs() { songs | while read -r f; do cp "$BIN_DIR/S_Kloc_A.QVE" "$ROW_BIN/$f"; done; }
truncated_songs() {
    songs | while read -r f; do head -c 200 "$BIN_DIR/$f" >"$ROW_BIN/$f"; done
}
garbage_soundfont() { head -c 100000 /dev/urandom >"$ROW_BIN/0-broken.sf2"; }
hide_soundfonts() {
    # Only this program's mount namespace sees an empty /usr/share/sounds/sf2.
    ROW_WRAP=(unshare -m --propagation private bash -c
        'mount -t tmpfs none /usr/share/sounds/sf2 && exec "$@"' hide-soundfonts)
}
no_mixer() {
    # ALSA's default mixer points at a card that does not exist; the PCM still reaches
    # the sound server.
    mkdir -p "$ROW_DIR/home"
    printf 'ctl.!default { type hw card 97 }\n' >"$ROW_DIR/home/.asoundrc"
}

all_sounds() {
    act_speak
    sleep 6  # the quarter-hour chime at 10:15:00
    act_song song
}
all_sounds_silent() {
    act_speak
    sleep 6
    act_song silent-song
}
speak_and_chime() {
    act_speak
    sleep 6
    act_song song
}
songs_refused() { act_every_song idle; }
songs_truncated() { act_every_song any; }
no_soundfont() {
    act_speak
    act_every_song idle
}

jump_during_song() {  # jump_during_song SECONDS
    click_music_button
    sleep 3
    set_clock_by "$1"
    sleep 3
    check_caption "after the jump" song
    check_ticking "after the jump, song playing"
    click_stop_song_button
    sleep 0.5
    click_restart_song_button
    sleep 4
    stop_song
    check_caption "after the stop" idle
}
jump_during_speech() {  # jump_during_speech SECONDS
    move_onto_flag
    sleep 0.6
    set_clock_by "$1"
    xdotool mousemove $((WIN_X + AWAY[0])) $((WIN_Y + AWAY[1]))
    sleep 5
}
back_hour_song() { jump_during_song -3600; }
forward_day_song() { jump_during_song 86400; }
back_hour_speech() { jump_during_speech -3600; }
forward_day_speech() { jump_during_speech 86400; }
midnight_clock() { set_clock "2026-12-12 23:59:52"; }
across_midnight_song() {
    # Midnight passes (with its chime) while a song plays and its buttons pause the
    # thread; then the clock is set back across midnight.
    click_music_button
    sleep 5
    check_caption "past midnight" song
    click_stop_song_button
    click_restart_song_button
    sleep 1
    set_clock_by -120
    sleep 2
    check_ticking "set back across midnight"
    stop_song
}
midnight_speech_clock() { set_clock "2026-12-12 23:59:58"; }
across_midnight_speech() { jump_during_speech 0; }

# 2,000 clicks and pointer moves at random over the controls (never the exit button)
# within a few minutes, while songs play.
# The flag gets one pass in 200: each pass says the time, some 3 s with the thread held,
# so more would queue up many minutes of speech.
storm_targets=("${SPOT_MUSIC_BUTTON[@]}" "${SPOT_STOP_MUSIC_BUTTON[@]}" "${SPOT_RESTART_SONG_BUTTON[@]}"
    "${SPOT_STOP_SONG_BUTTON[@]}" "${SPOT_VOLUME_DOWN_BUTTON[@]}" "${SPOT_VOLUME_UP_BUTTON[@]}" 120 70 230 64 185 213 185 300 30 300)
click_storm() {
    local n=0 batch target x y started=$SECONDS commands
    click_music_button
    sleep 2
    while [ $n -lt "$CLICKS" ]; do
        commands=()
        for batch in $(seq 20); do
            target=$((RANDOM % (${#storm_targets[@]} / 2)))
            x=$((WIN_X + storm_targets[target * 2] + RANDOM % 5 - 2))
            y=$((WIN_Y + storm_targets[target * 2 + 1] + RANDOM % 5 - 2))
            commands+=(mousemove "$x" "$y")
            ((RANDOM % 2)) && commands+=(click 1)
            n=$((n + 1))
            ((n % 200 == 0)) && commands+=(mousemove $((WIN_X + SPOT_FLAG[0])) $((WIN_Y + SPOT_FLAG[1])))
        done
        xdotool "${commands[@]}"
        sleep 0.05
        # Let a song sound every so often.
        if ((n % 400 == 0)); then
            click_music_button
            sleep 1
        fi
        kill -0 "$PROGRAM_PID" 2>/dev/null || break
    done
    note "$n clicks and moves in $((SECONDS - started)) s"
    xdotool mousemove $((WIN_X + AWAY[0])) $((WIN_Y + AWAY[1]))
    # The program works through the clicks still queued (each button press holds the
    # thread for its click sound and pause) before the hands move again.
    check_ticking "after the storm" 180
    stop_song
}

run_row baseline "nothing broken: speech, chime, a song with its buttons" nothing all_sounds
run_row recordings-missing "every recording missing (clicks, chime, speech)" remove_recordings all_sounds
run_row speech-intro-missing "S_Kloc_A.QVE missing alone" remove_speech_intro all_sounds
run_row hour-word-missing "S_10.QVE (the hour said at 10:1x) missing alone" remove_hour_word all_sounds
run_row chime-missing "CHIMES.MID missing alone" remove_chime all_sounds
run_row blip-missing "blip.QVE missing alone" remove_blip all_sounds
run_row recordings-empty "every recording empty (0 bytes)" empty_recordings all_sounds
run_row recordings-garbage "every recording 20 kB of random bytes" garbage_recordings all_sounds
run_row recordings-midi "every recording replaced by a MIDI song" midi_for_recordings all_sounds
run_row songs-missing "every song missing, music button 7 times" remove_songs songs_refused
run_row songs-empty "every song empty, each one tried" empty_songs songs_refused
run_row songs-garbage "every song 20 kB of random bytes, each one tried" garbage_songs songs_refused
run_row songs-wave "every song replaced by a wave recording, each one tried" wave_for_songs songs_refused
run_row songs-truncated "every song cut after 200 bytes, each one tried" truncated_songs songs_truncated
run_row soundfont-none "no soundfont anywhere (empty /usr/share/sounds/sf2 in a mount namespace)" hide_soundfonts no_soundfont
run_row soundfont-garbage "a .sf2 of random bytes next to the program (tried first)" garbage_soundfont all_sounds
run_row sound-device-none "no sound device: PULSE_SERVER points nowhere" nothing all_sounds_silent PULSE_SERVER=unix:/nonexistent/native
run_row mixer-none "no mixer: ALSA's default control is a card that does not exist" no_mixer act_volume HOME="$E2E_DIR/mixer-none/home"
run_row song-back-hour "time of day set back an hour during a song" nothing back_hour_song
run_row song-forward-day "time of day set forward a day during a song" nothing forward_day_song
run_row song-midnight "midnight passes during a song, then the clock is set back across it" midnight_clock across_midnight_song
run_row speech-back-hour "time of day set back an hour during the speaking clock" nothing back_hour_speech
run_row speech-forward-day "time of day set forward a day during the speaking clock" nothing forward_day_speech
run_row speech-midnight "midnight passes during the speaking clock" midnight_speech_clock across_midnight_speech
if [ -x "$ASAN_BIN_DIR/horatell" ]; then
    ROW_SOURCE=$ASAN_BIN_DIR run_row click-storm "$CLICKS random clicks and pointer moves over the controls while songs play (sanitizer build)" nothing click_storm
else
    ROWS+=("| click-storm | random clicks on the sanitizer build | not run: no $ASAN_BIN_DIR/horatell | |")
fi

passed=0
for row in "${ROWS[@]}"; do [[ $row == *"| pass ("* ]] && passed=$((passed + 1)); done
{
    echo "# Fault table"
    echo
    echo "\`bench/faults.sh $BIN_DIR\` on $(date -u '+%Y-%m-%d %H:%M UTC'), $(uname -m), Xvfb, a private"
    echo "PulseAudio server with a null sink. Every row is a fresh run of the program from a copy of"
    echo "its folder. A row passes when the program is alive and its hands move between two"
    echo "pictures of the dial 2.5 s apart (at start, after the fault), the caption names a song"
    echo "exactly while one sounds with its level meters moving (and is plain \"Horatell\" after a"
    echo "stop), and the exit button ends it with status 0 and no sanitizer report."
    echo
    echo "| row | fault | result | notes |"
    echo "| --- | --- | --- | --- |"
    printf '%s\n' "${ROWS[@]}"
    echo
    echo "$passed of ${#ROWS[@]} rows passed."
} >"$RESULTS"
cat "$RESULTS"
[ "$passed" = ${#ROWS[@]} ]
