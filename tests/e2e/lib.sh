# SPDX-FileCopyrightText: 2026 Horatell developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Helpers for driving the real program under Xvfb. Source this file; every process it
# starts is stopped by its id in cleanup_all (installed as an EXIT trap by e2e_init).

E2E_PIDS=()
E2E_DIR=
E2E_FAILURES=0
E2E_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# e2e_init, then a private PulseAudio server and an Xvfb display; ends the test when
# either cannot be had.
e2e_init_with_sound() {
    e2e_init
    source "$(dirname "${BASH_SOURCE[0]}")/private-pulse.sh"
    start_private_pulse "$E2E_DIR/pulse" || { echo "no private PulseAudio server"; exit 1; }
    start_xvfb || exit 1
}

# Ends the test as failed unless the clock window appears.
expect_window() {
    find_window && return 0
    fail "${1:-no window appeared}"
    e2e_finish
    exit 1
}

# A folder of the test's own for everything, a private home and runtime folder (the
# program's settings, lock and autostart entry land there, never in the user's), and a
# session bus of the test's own. Every process started from here carries
# HORATELL_E2E_RUN in its environment, so the suite's last step can tell its own
# leftovers from anything else running on the machine.
e2e_init() {
    E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/horatell-e2e.XXXXXX")
    trap cleanup_all EXIT
    unset QT_QPA_PLATFORM
    export LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=UTC
    export HORATELL_E2E_RUN=$E2E_DIR
    export HOME=$E2E_DIR/home XDG_CONFIG_HOME=$E2E_DIR/home/.config
    export XDG_DATA_HOME=$E2E_DIR/home/.local/share XDG_CACHE_HOME=$E2E_DIR/home/.cache
    export XDG_RUNTIME_DIR=$E2E_DIR/runtime
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
    mkdir -m 0700 "$XDG_RUNTIME_DIR"
    start_session_bus || { echo "no private session bus"; exit 1; }
}

# Starts a session bus for this test alone and exports its address. Without one, Qt
# would start the desktop's launcher, which would inherit the program's preloaded
# libraries (the sanitizer runtime, the fake clock) and never answer.
start_session_bus() {
    local socket=$E2E_DIR/bus tries
    dbus-daemon --session --nofork --nopidfile --address="unix:path=$socket" \
        </dev/null >"$E2E_DIR/bus.log" 2>&1 &
    E2E_PIDS+=($!)
    for tries in $(seq 50); do
        if [ -S "$socket" ]; then
            export DBUS_SESSION_BUS_ADDRESS="unix:path=$socket"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

cleanup_all() {
    local pid
    for pid in "${E2E_PIDS[@]}"; do
        kill -TERM "$pid" 2>/dev/null
    done
    for pid in "${E2E_PIDS[@]}"; do
        wait "$pid" 2>/dev/null
    done
    E2E_PIDS=()
    if declare -F stop_private_pulse >/dev/null; then
        stop_private_pulse
    fi
    [ -n "$E2E_DIR" ] && reap_run_processes "$E2E_DIR"
    [ -n "$E2E_DIR" ] && [ -z "${E2E_KEEP:-}" ] && rm -rf "$E2E_DIR"
}

# The pids of processes, other than shells, that carry this run's mark: what the bus
# started on demand (the accessibility bus and registry) and anything a test forgot.
run_processes() {
    local mark="HORATELL_E2E_RUN=$1" environ pid
    for environ in /proc/[0-9]*/environ; do
        pid=${environ#/proc/}
        pid=${pid%/environ}
        [ "$pid" = $$ ] && continue
        case "$(cat "/proc/$pid/comm" 2>/dev/null)" in bash | sh | "") continue ;; esac
        { tr '\0' '\n' <"$environ"; } 2>/dev/null | grep -qxF "$mark" && echo "$pid"
    done
}

# Ends every process of this run still alive: politely, then for good.
reap_run_processes() {
    local pids tries
    pids=$(run_processes "$1")
    [ -z "$pids" ] && return 0
    kill -TERM $pids 2>/dev/null
    for tries in $(seq 30); do
        pids=$(run_processes "$1")
        [ -z "$pids" ] && return 0
        sleep 0.1
    done
    kill -KILL $pids 2>/dev/null
    return 0
}

fail() {
    echo "FAIL: $*"
    E2E_FAILURES=$((E2E_FAILURES + 1))
}

pass() { echo "PASS: $*"; }

# Starts Xvfb on a free display and exports DISPLAY.
start_xvfb() {
    local display
    for display in $(seq 90 140); do
        [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ] && continue
        Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >"$E2E_DIR/xvfb.log" 2>&1 &
        E2E_PIDS+=($!)
        export DISPLAY=":$display"
        local tries
        for tries in $(seq 50); do
            xdpyinfo >/dev/null 2>&1 && return 0
            sleep 0.1
        done
        echo "Xvfb did not start on :$display" >&2
        return 1
    done
    return 1
}

# Starts the program with the time of day frozen at the given clock time (the timers
# still run) or, with "running", starting there and moving on.
#   start_program BINARY "2026-12-12 10:23:45" [frozen|running]
start_program() {
    local binary=$1 when=$2 mode=${3:-frozen}
    local preload
    preload=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n 1)
    # A sanitizer build wants its runtime first among the preloaded libraries; behind a
    # launcher script it is not found, and the runtime is told not to insist.
    local asan asan_options=${ASAN_OPTIONS:-}
    asan=$(ldd "$binary" 2>/dev/null | awk '/libasan/ { print $3 }')
    if [ -n "$asan" ]; then
        preload="$asan:$preload"
    else
        asan_options="${asan_options:+$asan_options:}verify_asan_link_order=0"
    fi
    if [ "$mode" = running ]; then
        env LD_PRELOAD="$preload" ASAN_OPTIONS="$asan_options" FAKETIME="@$when" "$binary" \
            >"$E2E_DIR/program.log" 2>&1 &
    else
        env LD_PRELOAD="$preload" ASAN_OPTIONS="$asan_options" FAKETIME="$when" \
            FAKETIME_DONT_FAKE_MONOTONIC=1 \
            "$binary" >"$E2E_DIR/program.log" 2>&1 &
    fi
    PROGRAM_PID=$!
    E2E_PIDS+=("$PROGRAM_PID")
}

# Waits for the clock window and sets WIN_ID, WIN_X, WIN_Y, WIN_W, WIN_H.
find_window() {
    local tries
    for tries in $(seq 100); do
        WIN_ID=$(xdotool search --onlyvisible --name '^Horatell' 2>/dev/null | head -n 1)
        if [ -n "$WIN_ID" ]; then
            eval "$(xdotool getwindowgeometry --shell "$WIN_ID")"
            WIN_X=$X WIN_Y=$Y WIN_W=$WIDTH WIN_H=$HEIGHT
            return 0
        fi
        sleep 0.1
    done
    return 1
}

screenshot() { import -window root "$1" 2>>"$E2E_DIR/screenshot.log"; }

# For waiting on the first tick of a clock showing 10:23: true once the hour hand's tip
# (window 147,197 at scale 1) is drawn. Leaves the screenshot in FILE.
#   wait_until 5 hands_drawn FILE [SCALE]
hands_drawn() {
    local scale=${2:-1}
    screenshot "$1"
    [ "$(pixel_of "$1" $((WIN_X + 147 * scale)) $((WIN_Y + 197 * scale)))" = "0,128,128" ]
}

# Prints "R,G,B" of a screen pixel in a screenshot.
pixel_of() {
    local file=$1 x=$2 y=$3
    convert "$file" -format "%[fx:int(255*p{$x,$y}.r)],%[fx:int(255*p{$x,$y}.g)],%[fx:int(255*p{$x,$y}.b)]" info:
}

# Clicks at a point of the window.
click_in_window() {
    xdotool mousemove $((WIN_X + $1)) $((WIN_Y + $2)) click 1
}

# The middle of each control a test acts on, in window pixels at scale 1 (the panel's
# controls lie at the panel's place, 52,40).
SPOT_MUSIC_BUTTON=(345 162)
SPOT_STOP_MUSIC_BUTTON=(343 197)
SPOT_EXIT_BUTTON=(343 234)
SPOT_VOLUME_UP_BUTTON=(181 78)
SPOT_VOLUME_DOWN_BUTTON=(66 78)
SPOT_RESTART_SONG_BUTTON=(64 64)
SPOT_STOP_SONG_BUTTON=(89 64)
SPOT_FLAG=(28 162)
SPOT_FACE_CENTRE=(185 60)
# A bare spot of the face, below the readout: where a drag takes hold of the window.
SPOT_FACE_GRIP=(185 330)

# Clicks a control at a window scale (default 1): click_at SPOT_EXIT_BUTTON [SCALE].
click_at() {
    local -n spot=$1
    local scale=${2:-1}
    click_in_window $((spot[0] * scale)) $((spot[1] * scale))
}
click_music_button() { click_at SPOT_MUSIC_BUTTON "$@"; }
click_stop_music_button() { click_at SPOT_STOP_MUSIC_BUTTON "$@"; }
click_exit_button() { click_at SPOT_EXIT_BUTTON "$@"; }
click_volume_up_button() { click_at SPOT_VOLUME_UP_BUTTON "$@"; }
click_volume_down_button() { click_at SPOT_VOLUME_DOWN_BUTTON "$@"; }
click_restart_song_button() { click_at SPOT_RESTART_SONG_BUTTON "$@"; }
click_stop_song_button() { click_at SPOT_STOP_SONG_BUTTON "$@"; }
# Pointer moves: onto the flag (the time is said), and away onto the face.
move_onto_flag() { xdotool mousemove $((WIN_X + SPOT_FLAG[0])) $((WIN_Y + SPOT_FLAG[1])); }
move_onto_face() { xdotool mousemove $((WIN_X + SPOT_FACE_CENTRE[0])) $((WIN_Y + SPOT_FACE_CENTRE[1])); }

# Runs a command every tenth of a second until it succeeds, for up to SECONDS (tenths
# allowed); true when it did. Checks wait on what they check, not on the clock.
#   wait_until SECONDS COMMAND [ARGUMENT...]
wait_until() {
    local tries=$(awk -v s="$1" 'BEGIN { print int(s * 10) }') try
    shift
    for try in $(seq "$tries"); do
        "$@" && return 0
        sleep 0.1
    done
    "$@"
}

# True when a command prints exactly VALUE, or anything but VALUE; for wait_until.
#   wait_until 5 output_is yes sink_mute
output_is() { [ "$("${@:2}")" = "$1" ]; }
output_is_not() { [ "$("${@:2}")" != "$1" ]; }

# The clock window's caption, and whether it matches a glob pattern.
caption() { xdotool getwindowname "$WIN_ID" 2>/dev/null; }
# (a glob: a literal bracket is written \[).
caption_matches() { [[ $(caption) == $1 ]]; }

# Waits up to N seconds for a process to end; true when it ended.
wait_for_exit() {
    local pid=$1 seconds=$2 tries
    for tries in $(seq $((seconds * 10))); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    return 1
}

e2e_finish() {
    if [ "$E2E_FAILURES" -eq 0 ]; then
        echo "all checks passed"
        return 0
    fi
    echo "$E2E_FAILURES check(s) failed; program log:"
    cat "$E2E_DIR/program.log" 2>/dev/null
    return 1
}

# Records the test sink's monitor (raw 16-bit mono, 44100 Hz) into a file; a low-latency
# reader keeps the null sink from delaying every stream.
# Returns once sound arrives in the file (parec writes nothing for its first moments).
start_recording() {
    parec --device="$HORATELL_TEST_SINK.monitor" --format=s16le --rate=44100 --channels=1 \
        --latency-msec=10 >"$1" 2>/dev/null &
    RECORDER_PID=$!
    E2E_PIDS+=("$RECORDER_PID")
    wait_until 10 test -s "$1" || echo "NOTE: the recorder wrote nothing for 10 s"
}

stop_recording() {
    kill -TERM "$RECORDER_PID" 2>/dev/null
    wait "$RECORDER_PID" 2>/dev/null
}

# Prints the onset lines of a recording: "onset START END PEAK" (END counts back from
# the moment recording stopped, the time that is reliable).
onsets_of() { "$ENVELOPE" "$@" | grep '^onset'; }

# After a click on the exit button: the program ends within the given seconds, with
# status 0 and no sanitizer report in its output.
expect_clean_exit() {
    local seconds=$1 what=${2:-the program}
    if ! wait_for_exit "$PROGRAM_PID" "$seconds"; then
        fail "$what still runs after being asked to end"
        return
    fi
    wait "$PROGRAM_PID" 2>/dev/null
    local status=$?
    [ "$status" = 0 ] && pass "$what ended (status 0)" || fail "$what ended with status $status"
    if grep -qE 'AddressSanitizer|LeakSanitizer|runtime error:' "$E2E_DIR/program.log" 2>/dev/null; then
        fail "$what reported a sanitizer finding:"
        grep -E -A12 'AddressSanitizer|LeakSanitizer|runtime error:' "$E2E_DIR/program.log" | head -40
    fi
}

# Stops the recording of music RAW (a .raw file), writes its envelope beside it (.txt) and
# expects music within LIMIT seconds of CLICKED (date +%s.%N). Sets ENDED to the moment the
# recording stopped, from which the envelope's times count back.
#   stop_recording_expecting_music RAW CLICKED LIMIT
stop_recording_expecting_music() {
    local raw=$1 clicked=$2 limit=$3
    stop_recording
    ENDED=$(date +%s.%N)
    "$ENVELOPE" "$raw" -45 -60 200 >"${raw%.raw}.txt"
    expect_sound_after "${raw%.raw}.txt" "$(seconds_between "$clicked" "$ENDED")" "$limit"
}

# Writes the clock's settings file with the given lines of its [General] group, as the
# program itself keeps them.
#   write_settings LINES   (e.g. "voice=desktop\nchimes=false")
write_settings() {
    local file=$XDG_CONFIG_HOME/horatell/Horatell.conf
    mkdir -p "$(dirname "$file")"
    printf '[General]\n%b\n' "$1" >"$file"
}

# Presses the named buttons through AT-SPI, as a screen reader does, one after the other;
# prints "pressed NAME" for each (with --list first, "buttons: " and every button's name).
atspi_press() { timeout 30 /usr/bin/python3 "$E2E_LIB_DIR/atspi_buttons.py" "$@"; }

# Seconds from a moment (date +%s.%N) to another, such as the end of a recording.
seconds_between() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }

# Passes when a recording's envelope (sound_envelope's output) has a sound beginning
# within LIMIT seconds of a click made CLICK_BACK seconds before the recording ended.
# WHAT and AFTER name the sound and the moment in the messages.
#   expect_sound_after ENVELOPE CLICK_BACK LIMIT [WHAT [AFTER]]
expect_sound_after() {
    local envelope=$1 click_back=$2 limit=$3 what=${4:-music} after=${5:-the click} first delay
    first=$(awk -v c="$click_back" '$1 == "onset" && $3 <= c + 0.05 { print $3; exit }' "$envelope")
    if [ -z "$first" ]; then
        sed 's/^/  /' "$envelope"
        fail "no $what after $after"
        return
    fi
    delay=$(seconds_between "$first" "$click_back")
    awk -v d="$delay" -v l="$limit" 'BEGIN { exit !(d < l) }' && pass "$what ${delay}s after $after" ||
        fail "$what only ${delay}s after $after"
}

# A copy of the built program and everything it plays, in a folder of the test's own,
# so that a test can put odd files in their place. Prints the copy's binary.
copy_program() {
    local binary=$1 folder="$E2E_DIR/program"
    mkdir -p "$folder"
    cp "$(dirname "$binary")"/* "$folder"/ 2>/dev/null
    echo "$folder/$(basename "$binary")"
}

# The digital readout of a screenshot, cut out into a file of its own.
readout_of() {
    convert "$1" -crop 140x32+$((WIN_X + 116))+$((WIN_Y + 284)) +repage "$2"
}

# How many pixels differ between two pictures of the same size.
pixels_differing() {
    compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1
}

# Starts openbox on the display: a small window manager, for a window's close request,
# moves, the active window. Now and then it cannot open a display that has only just
# come up; it is then started again.
start_window_manager() {
    local attempt tries pid
    for attempt in 1 2 3; do
        openbox --sm-disable >>"$E2E_DIR/openbox.log" 2>&1 &
        pid=$!
        E2E_PIDS+=("$pid")
        for tries in $(seq 100); do
            wmctrl -m >/dev/null 2>&1 && return 0
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        sleep 0.5
    done
    echo "openbox did not start:" >&2
    cat "$E2E_DIR/openbox.log" >&2
    return 1
}

# The characters of a readout picture (readout_of), numbered by first appearance: equal
# characters share a number, so "07:45:00" reads "0 1 2 3 4 2 0 0".
readout_pattern() {
    convert "$1" -colorspace gray -threshold 50% -compress none pbm:- | python3 -c '
import sys
words = sys.stdin.read().split()
width, height = int(words[1]), int(words[2])
bits = words[3:]
rows = [bits[y * width:(y + 1) * width] for y in range(height)]
# pbm: 1 is black. The text is light on black, so a column holds ink where a 0 is.
ink = [any(row[x] == "0" for row in rows) for x in range(width)]
glyphs, start = [], None
for x, lit in enumerate(ink + [False]):
    if lit and start is None:
        start = x
    elif not lit and start is not None:
        glyphs.append(tuple("".join(row[start:x]) for row in rows))
        start = None
seen = {}
print(" ".join(str(seen.setdefault(glyph, len(seen))) for glyph in glyphs))
'
}

# Writes the sound server's events into a file: each sound the program plays opens a
# stream of its own, seen as "Event 'new' on sink-input".
start_stream_watch() {
    pactl subscribe >"$1" 2>/dev/null &
    STREAM_WATCH_PID=$!
    E2E_PIDS+=("$STREAM_WATCH_PID")
    sleep 0.2
}

# Stops the watch and prints how many streams were opened meanwhile.
stop_stream_watch() {
    kill -TERM "$STREAM_WATCH_PID" 2>/dev/null
    wait "$STREAM_WATCH_PID" 2>/dev/null
    grep -c "'new' on sink-input" "$1"
}
