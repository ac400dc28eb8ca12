#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Horatell developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The speaking clock in the desktop's voice: with voice=desktop in the settings, a pointer
# over the flag is heard within a second, said by the speech service (speech-dispatcher,
# started on demand in the test's own runtime folder, on the private sound server) and
# not by the recordings. Without a speech service the recordings say the time, and one
# line in the log says why.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
binary=$1
ENVELOPE=$2

e2e_init_with_sound
write_settings 'voice=desktop\nchimes=false'
speechd_pid_file=$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid
# A sanitizer's runtime, preloaded with fake time, hangs any uninstrumented program the
# clock starts: for a sanitizer build the service is started here, as a session would, and
# the clock finds it running.
sanitized=$(ldd "$binary" 2>/dev/null | grep -c libasan)
if [ "$sanitized" != 0 ]; then
    # The voice list (thousands of lines) is parsed with strstr, which the sanitizer's
    # checked version makes quadratic: tens of seconds. A missing service leaks inside
    # libspeechd; the slow unwinding lets the suppression see it.
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}intercept_strstr=0:fast_unwind_on_malloc=0"
fi

# The programs that play on the sound server now, one name a line.
stream_owners() { pactl list sink-inputs 2>/dev/null | awk -F'"' '/application.process.binary/ { print $2 }'; }
# Gathers the owners of every stream seen for SECONDS into a file.
watch_owners() {
    local until=$(($(date +%s%N) + $2 * 1000000000))
    : >"$1"
    while [ "$(date +%s%N)" -lt "$until" ]; do
        stream_owners >>"$1"
        sleep 0.05
    done
}

# Moves onto the flag and away, records, and checks the first sound is heard within LIMIT s.
hover_and_listen() {
    local name=$1 limit=$2 hovered ended
    start_recording "$E2E_DIR/$name.raw"
    hovered=$(date +%s.%N)
    move_onto_flag
    sleep 0.3
    move_onto_face
    watch_owners "$E2E_DIR/$name-owners.txt" 4
    stop_recording
    ended=$(date +%s.%N)
    "$ENVELOPE" "$E2E_DIR/$name.raw" -45 -60 200 >"$E2E_DIR/$name.txt"
    expect_sound_after "$E2E_DIR/$name.txt" "$(seconds_between "$hovered" "$ended")" \
        "$limit" "$name: speech" "the hover"
}

# ---- The desktop's voice -------------------------------------------------------------
export QT_LOGGING_RULES="horatell.sound.debug=true"
if [ "$sanitized" != 0 ]; then
    speech-dispatcher --spawn --communication-method unix_socket \
        --socket-path "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" >/dev/null 2>&1
    wait_until 10 test -s "$speechd_pid_file" || fail "the speech service did not start"
fi
start_program "$binary" "2026-12-12 10:23:45" running
expect_window
if [ "$sanitized" = 0 ]; then
    # The clock asks for the service at start; it is started on demand.
    wait_until 10 test -s "$speechd_pid_file" && pass "the speech service started on demand" ||
        fail "no speech service started"
fi
# The clock has reached the service and read its voices (a sanitizer build takes long).
wait_until 30 grep -q "speech service is ready" "$E2E_DIR/program.log" ||
    fail "the clock never reached the speech service"
hover_and_listen desktop 1.0
hover_and_listen again 1.0
# The service plays what its modules synthesize itself (sd_dummy keeps a stream open).
grep -qxE 'speech-dispatcher|sd_espeak-ng' "$E2E_DIR/desktop-owners.txt" && pass "said by the speech service" ||
    fail "the speech service played nothing: $(sort -u "$E2E_DIR/desktop-owners.txt" | tr '\n' ' ')"
grep -qx 'horatell' "$E2E_DIR/desktop-owners.txt" && fail "the recordings played as well" ||
    pass "the recordings stayed silent"
click_exit_button
expect_clean_exit 10
cp "$E2E_DIR/program.log" "$E2E_DIR/desktop.log"
if [ -s "$speechd_pid_file" ]; then
    # The service lingers after its last client: stopped here, by its own id.
    speechd=$(cat "$speechd_pid_file")
    kill -TERM "$speechd" 2>/dev/null
    wait_until 5 sh -c "! kill -0 $speechd 2>/dev/null" || kill -KILL "$speechd" 2>/dev/null
fi

# ---- No speech service ---------------------------------------------------------------
# The service cannot be started: the recordings speak, and the log says why, once.
SPEECHD_CMD=$E2E_DIR/no-such-service start_program "$binary" "2026-12-12 10:23:45" running
expect_window
hover_and_listen fallback 1.0
grep -qx 'horatell' "$E2E_DIR/fallback-owners.txt" && pass "the recordings said the time" ||
    fail "the recordings did not play: $(sort -u "$E2E_DIR/fallback-owners.txt" | tr '\n' ' ')"
lines=$(grep -c 'no speech service' "$E2E_DIR/program.log")
[ "$lines" = 1 ] && pass "one log line: $(grep 'no speech service' "$E2E_DIR/program.log")" ||
    fail "$lines log lines about the speech service"
click_exit_button
expect_clean_exit 10
e2e_finish
