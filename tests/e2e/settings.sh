#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Horatell developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The menu's settings, heard: with the chimes and the speaking clock switched off the
# quarter passes in silence and the flag says nothing; with quiet nights on, 23:00
# passes in silence and 07:00 strikes once. The settings are read from the file the
# menu writes.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
binary=$1
ENVELOPE=$2

e2e_init_with_sound

# Runs the clock from a time two seconds before a full hour or quarter with the given
# settings, moves the pointer over the flag when asked, and prints the onsets heard.
run_with_settings() {
    local start=$1 settings=$2 flag=${3:-}
    write_settings "$settings"
    start_recording "$E2E_DIR/run.raw"
    start_program "$binary" "2026-12-12 $start" running
    expect_window
    [ -n "$flag" ] && { move_onto_flag; sleep 0.3; move_onto_face; }
    # Recording on across the full hour or quarter and the strikes that may follow it.
    sleep 6
    stop_recording
    click_exit_button
    expect_clean_exit 10 "the clock at $start" >/dev/null
    onsets_of "$E2E_DIR/run.raw"
}

heard=$(run_with_settings 07:44:58 $'chimes=false\nspeakTheTime=false' flag)
[ -z "$heard" ] && pass "chimes and speech off: nothing at 07:45 nor over the flag" ||
    fail "chimes and speech off, yet heard: $heard"

heard=$(run_with_settings 22:59:58 'quietAtNight=true')
[ -z "$heard" ] && pass "quiet nights: nothing at 23:00" || fail "quiet nights, yet at 23:00: $heard"

heard=$(run_with_settings 06:59:58 'quietAtNight=true')
count=$(printf '%s' "$heard" | grep -c '^onset')
[ "$count" = 1 ] && pass "quiet nights: one strike at 07:00" || fail "at 07:00 heard $count strikes"

e2e_finish
