#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Horatell developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The real program on a Wayland desktop, natively: under a headless compositor of the
# test's own it maps one 364 x 356 toplevel titled "Horatell" without a word on its
# output, a second start ends at once, and SIGTERM ends it cleanly.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
binary=$1

e2e_init
command -v weston >/dev/null && command -v weston-debug >/dev/null ||
    { echo "weston is not installed"; exit 1; }
compositor=horatell-wayland
weston --backend=headless-backend.so --socket="$compositor" --width=1024 --height=768 --debug \
    >"$E2E_DIR/weston.log" 2>&1 &
WESTON_PID=$!
E2E_PIDS+=("$WESTON_PID")
for tries in $(seq 50); do [ -S "$XDG_RUNTIME_DIR/$compositor" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/$compositor" ] || { echo "weston did not start"; cat "$E2E_DIR/weston.log"; exit 1; }
# No X11 display at all: nothing may fall back to XWayland or touch xcb.
unset DISPLAY
export QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=$compositor

# "WIDTH HEIGHT" of each mapped toplevel titled Horatell, as the compositor lists them.
toplevels() {
    weston-debug scene-graph 2>/dev/null | awk '
        /role xdg_toplevel/ && /window .Horatell. / { want = 1; next }
        want && /position:/ { gsub(/[(),]/, " "); print $5 - $2, $6 - $3; want = 0 }'
}

start_program "$binary" "2026-12-12 10:23:45"
wait_until 5 output_is "364 356" toplevels
mapfile -t windows < <(toplevels)
[ "${windows[*]}" = "364 356" ] && pass "one 364 x 356 toplevel titled Horatell" ||
    fail "toplevels titled Horatell: '${windows[*]}'"

second_log=$E2E_DIR/second.log
"$binary" >"$second_log" 2>&1 &
second_pid=$!
E2E_PIDS+=("$second_pid")
if wait_for_exit "$second_pid" 1 && wait "$second_pid"; then
    pass "a second start ends at once with status 0"
else
    fail "a second start did not end at once with status 0"
fi
mapfile -t windows < <(toplevels)
[ "${#windows[@]}" = 1 ] && pass "still one toplevel" || fail "${#windows[@]} toplevels titled Horatell"

kill -TERM "$PROGRAM_PID"
expect_clean_exit 5 "the program, after SIGTERM,"
[ -z "$(toplevels)" ] && pass "the window is gone" || fail "a toplevel is left: $(toplevels)"
# Qt's and the program's warnings go to the output; a clean run says nothing.
if [ -s "$E2E_DIR/program.log" ] || [ -s "$second_log" ]; then
    fail "the program wrote to its output:"
    cat "$E2E_DIR/program.log" "$second_log" | head -20
else
    pass "nothing written to the output"
fi

kill -TERM "$WESTON_PID"
wait_for_exit "$WESTON_PID" 5 && pass "weston stopped" || fail "weston still runs"
e2e_finish
