#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Horatell developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# One clock per user: a second start brings the running clock forward and ends at once
# with status 0, the quarter strikes once, not twice, a clock killed with SIGKILL does
# not keep the next one from starting, and another user gets a clock of their own.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
binary=$1
ENVELOPE=$2

e2e_init_with_sound
# A window manager, so that "minimised" and "active" mean what they mean on a desktop.
start_window_manager || { fail "the window manager did not start"; e2e_finish; exit 1; }

visible_clocks() { xdotool search --onlyvisible --name '^Horatell' 2>/dev/null | wc -l; }
# The fake time of day a clock started at FIRST_START with FIRST_TIME shows now, plus N s.
fake_now_plus() {
    date -u -d "@$(($(date -u -d "$first_time" +%s) + $(date +%s) - first_start + $1))" '+%Y-%m-%d %H:%M:%S'
}

start_recording "$E2E_DIR/chimes.raw"
# The first clock reaches 07:45:00 fifteen seconds after its start.
first_time="2026-12-12 07:44:45"
first_start=$(date +%s)
start_program "$binary" "$first_time" running
first_pid=$PROGRAM_PID
expect_window
first_window=$WIN_ID
# The window manager may not have taken the window in yet: ask until it is minimised.
for tries in $(seq 20); do
    xdotool windowminimize "$first_window"
    sleep 0.2
    [ "$(visible_clocks)" = 0 ] && break
done
[ "$(visible_clocks)" = 0 ] || fail "the clock did not minimise; the check below proves nothing"

# The second start runs ten seconds ahead of the first: were it to keep running, its
# four strikes would end before the first one's begin.
start_program "$binary" "$(fake_now_plus 10)" running
# The fake clock's library alone costs a third of a second at start; the time a second
# start takes is measured below, without it.
expect_clean_exit 3 "the second start"
wait_until 5 output_is "$first_window" xdotool getactivewindow
active=$(xdotool getactivewindow 2>/dev/null)
[ "$(visible_clocks)" = 1 ] && pass "one clock window shown" || fail "$(visible_clocks) clock windows shown"
[ "$active" = "$first_window" ] && pass "the first clock is back and active" ||
    fail "active window $active, not the clock $first_window"
kill -0 "$first_pid" 2>/dev/null && pass "the first clock still runs" || fail "the first clock ended"

# Recording on until the first clock's fourth strike has died away.
sleep $((first_start + 25 - $(date +%s)))
stop_recording
mapfile -t strikes < <(onsets_of "$E2E_DIR/chimes.raw")
printf '  %s\n' "${strikes[@]}"
[ "${#strikes[@]}" = 4 ] && pass "four strikes at a quarter to the hour" || fail "${#strikes[@]} strikes heard"

# Killed without a chance to clean up: its lock and socket stay behind.
kill -KILL "$first_pid"
wait "$first_pid" 2>/dev/null
[ -e "$XDG_RUNTIME_DIR/horatell.lock" ] && [ -S "$XDG_RUNTIME_DIR/horatell.socket" ] ||
    fail "the killed clock left no lock and socket; the check below proves nothing"
start_program "$binary" "2026-12-12 10:23:45"
third_pid=$PROGRAM_PID
if find_window && kill -0 "$third_pid" 2>/dev/null; then
    pass "a clock starts after one was killed"
else
    fail "no clock after one was killed"
fi
# A start as a user makes it, with the real time of day.
started=$(date +%s.%N)
"$binary" >"$E2E_DIR/second.log" 2>&1 &
second_pid=$!
E2E_PIDS+=("$second_pid")
if wait_for_exit "$second_pid" 3; then
    took=$(seconds_between "$started" "$(date +%s.%N)")
    wait "$second_pid" && pass "a second start beside it ends with status 0" || fail "second start: status $?"
    awk -v t="$took" 'BEGIN { exit !(t < 1) }' && pass "it ends after ${took}s" || fail "it took ${took}s"
else
    fail "a second start beside the new clock still runs"
fi
[ "$(visible_clocks)" = 1 ] || fail "$(visible_clocks) clock windows shown"

# Another user on the same display gets a clock of their own beside this one.
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
    other=$E2E_DIR/other-user
    mkdir -p "$other/home/.config" && mkdir -m 0700 "$other/runtime"
    chown -R 65534:65534 "$other" && chmod 0711 "$E2E_DIR"
    setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$other/home" \
        XDG_CONFIG_HOME="$other/home/.config" XDG_RUNTIME_DIR="$other/runtime" "$binary" \
        >"$E2E_DIR/other-user.log" 2>&1 &
    other_pid=$!
    E2E_PIDS+=("$other_pid")
    for tries in $(seq 50); do [ "$(visible_clocks)" = 2 ] && break; sleep 0.1; done
    [ "$(visible_clocks)" = 2 ] && kill -0 "$other_pid" 2>/dev/null &&
        pass "another user's clock runs beside this one" || fail "another user's clock did not start"
    kill -TERM "$other_pid"
    wait_for_exit "$other_pid" 5 && wait "$other_pid" && pass "and ends on SIGTERM with status 0" ||
        fail "another user's clock did not end cleanly on SIGTERM"
else
    echo "SKIP: another user's clock needs root to start as another user"
fi

PROGRAM_PID=$third_pid
click_exit_button
expect_clean_exit 5
e2e_finish
