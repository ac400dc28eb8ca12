#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Horatell developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The clock on a desktop, under a small window manager: a drag on the face moves the
# window, a click on the face changes nothing, the buttons still act, a right click opens
# the menu, a screen reader (through AT-SPI) finds named buttons and presses them, and
# Escape ends the program.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
binary=$1

e2e_init_with_sound
start_window_manager || { fail "the window manager did not start"; e2e_finish; exit 1; }

# Screen readers find the program on the accessibility bus of the test's session bus.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
where() { find_window && echo "$WIN_X,$WIN_Y"; }

# Press, drag, release. The move begins once the pointer has gone the desktop's drag
# distance (10 pixels) from the press; the window manager then moves the window with
# the pointer exactly: 60,30 more in six steps. Sets DRAGGED_TO.
drag_face() {
    local x0=$((WIN_X + 185)) y0=$((WIN_Y + 330)) step tries reading
    xdotool mousemove $x0 $y0 mousedown 1
    sleep 0.3
    xdotool mousemove $((x0 + 12)) $((y0 + 12))
    sleep 0.3
    for step in 1 2 3 4 5 6; do
        xdotool mousemove $((x0 + 12 + step * 10)) $((y0 + 12 + step * 5))
        sleep 0.05
    done
    sleep 0.2
    xdotool mouseup 1
    # The window manager's frame and the window settle one after the other: read until
    # two readings agree.
    DRAGGED_TO=
    for tries in $(seq 20); do
        sleep 0.2
        reading=$(where)
        [ "$reading" = "$DRAGGED_TO" ] && break
        DRAGGED_TO=$reading
    done
}

# Now and then (about one start in ten here) openbox moves the frame of a clock that
# has just started by its starting place once more at the end of the first drag; the
# clock is then started again. Any other landing place fails.
for attempt in 1 2 3; do
    start_program "$binary" "2026-12-12 10:23:45"
    expect_window
    sleep 1.5
    before=$(where)
    # A click on the face, without movement.
    click_in_window 185 330
    sleep 0.5
    [ "$(where)" = "$before" ] && pass "a click on the face leaves the window at $before" ||
        fail "a click on the face moved the window from $before to $(where)"
    drag_face
    expected="$((${before%,*} + 60)),$((${before#*,} + 30))"
    doubled="$((${before%,*} * 2 + 60)),$((${before#*,} * 2 + 30))"
    [ "$DRAGGED_TO" != "$doubled" ] && break
    echo "NOTE: the window manager moved the frame to $DRAGGED_TO; starting again"
    kill -TERM "$PROGRAM_PID"
    wait "$PROGRAM_PID" 2>/dev/null
    sleep 0.5
done
[ "$DRAGGED_TO" = "$expected" ] && pass "a drag of 60,30 moved the window from $before to $DRAGGED_TO" ||
    fail "after a drag of 60,30 the window is at $DRAGGED_TO, not $expected"

find_window  # where the window stands now
click_music_button
sleep 1
[[ $(xdotool getwindowname "$WIN_ID") == "Horatell ["*Melodi_ett.Mid"]" ]] &&
    pass "the music button still plays a song after the move" ||
    fail "caption after the music button: $(xdotool getwindowname "$WIN_ID")"

# A right click on the face opens the menu: a new window with its entries appears.
screenshot "$E2E_DIR/before-menu.png"
xdotool mousemove $((WIN_X + 185)) $((WIN_Y + 330)) click 3
sleep 0.7
screenshot "$E2E_DIR/menu.png"
cp "$E2E_DIR/menu.png" "${E2E_MENU_SCREENSHOT:-/dev/null}" 2>/dev/null
changed=$(compare -metric AE "$E2E_DIR/before-menu.png" "$E2E_DIR/menu.png" null: 2>&1)
[ "${changed%% *}" -gt 2000 ] 2>/dev/null && pass "a right click opens the menu ($changed pixels)" ||
    fail "no menu after a right click ($changed pixels changed)"
xdotool key Escape
sleep 0.3

# The screen reader's view: every acting control a named button; pressing one acts.
atspi_report=$(timeout 30 /usr/bin/python3 - <<'PY'
import time
import pyatspi
# The program registers with the accessibility bus shortly after its window shows.
app = None
for attempt in range(40):
    desktop = pyatspi.Registry.getDesktop(0)
    apps = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
    app = next((a for a in apps if a is not None and a.name == "Horatell"), None)
    if app is not None:
        break
    time.sleep(0.25)
buttons = {}
def walk(node):
    if node.getRoleName() == "push button":
        buttons[node.name] = node
    for i in range(node.childCount):
        walk(node.getChildAtIndex(i))
walk(app)
print("buttons:", "|".join(sorted(buttons)))
action = buttons["Stop the music and close the player"].queryAction()
names = [action.getName(i) for i in range(action.nActions)]
action.doAction(names.index("Press"))
print("pressed")
PY
)
echo "$atspi_report" | sed 's/^/  /'
expected_buttons="Play the next song|Play the song again from the start|Quit Horatell|Say the time|Stop the music and close the player|Stop the song|Volume down|Volume up"
[[ $atspi_report == *"buttons: $expected_buttons"* ]] && pass "AT-SPI sees the eight named buttons" ||
    fail "AT-SPI buttons: $atspi_report"
sleep 1
[ "$(xdotool getwindowname "$WIN_ID")" = Horatell ] && pass "AT-SPI's press stopped the music" ||
    fail "after AT-SPI's press the caption is $(xdotool getwindowname "$WIN_ID")"

# Escape ends the program, with the window manager's focus on it.
xdotool windowactivate --sync "$WIN_ID" 2>/dev/null || click_in_window 185 330
xdotool key Escape
expect_clean_exit 10 "the program, after Escape,"
e2e_finish
