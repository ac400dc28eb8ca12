#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Horatell developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The real program plays a song with the quirks files in the wild have: in a copy of the
# program folder, the first song is replaced by a C-major scale with running status across
# meta events, a stray active-sensing byte, a header longer than 6 bytes and a chunk of an
# unknown type. The music button plays it (heard through the sound server), and when its
# last note has sounded the panel closes and the caption is the program's name again.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
binary=$1
ENVELOPE=$2

# The music button.
click_music() { click_in_window $((328 + 17)) $((150 + 12)); }
click_exit() { click_in_window $((326 + 17)) $((222 + 12)); }

e2e_init_with_sound
folder="$E2E_DIR/program"
cp -R "$(dirname "$binary")" "$folder"
# Eight notes of 76 ticks at 96 ticks per quarter and 500000 us per quarter: the last note
# ends at tick 608 (3.17 s), End of Track at tick 744 (3.875 s), the song's length.
/usr/bin/python3 - "$folder/Melodi_ett.Mid" <<'EOF'
import struct, sys
def chunk(name, body): return name + struct.pack(">I", len(body)) + body
events = bytearray()
events += bytes([0x00, 0xFF, 0x03, 0x05]) + b"Skala"
events += bytes([0x00, 0xC0, 0x00])
for i, key in enumerate([60, 62, 64, 65, 67, 69, 71, 72]):
    # The first note has its status; the others follow a text event by running status.
    events += bytes([0x00, 0x90, key, 100]) if i == 0 else bytes([0x00, key, 100])
    events += bytes([0x00, 0xFE])                          # active sensing, skipped
    events += bytes([0x4C, key, 0])                        # 76 ticks later: off by velocity 0
    events += bytes([0x00, 0xFF, 0x01, 0x01, 0x2A])        # a text event between notes
events += bytes([0x81, 0x08, 0xFF, 0x2F, 0x00])            # End of Track at tick 608 + 136
header = chunk(b"MThd", struct.pack(">HHH", 0, 1, 96) + b"\x00\x00")
song = header + chunk(b"XTRA", b"vendor data") + chunk(b"MTrk", bytes(events))
open(sys.argv[1], "wb").write(song)
EOF
expected=$(/usr/bin/python3 -c "import mido, sys; print(round(mido.MidiFile(sys.argv[1]).length, 3))" \
    "$folder/Melodi_ett.Mid" 2>/dev/null || echo 3.875)

start_program "$folder/$(basename "$binary")" "2026-12-12 10:05:30"
expect_window

start_recording "$E2E_DIR/quirky.raw"
# Timed before the click: xdotool may return well after the program has reacted.
clicked=$(date +%s.%N)
click_music
wait_until 5 caption_matches "Horatell \[*/Melodi_ett.Mid\]"
caption=$(xprop -id "$WIN_ID" WM_NAME)
[[ $caption == *"Horatell ["*"/Melodi_ett.Mid]"* ]] && pass "caption $caption" || fail "caption $caption"

# The panel closes when the song's length has been heard; the program checks each second.
closed=
for tries in $(seq 100); do
    caption=$(xprop -id "$WIN_ID" WM_NAME)
    if [[ $caption == 'WM_NAME(STRING) = "Horatell"' || $caption == 'WM_NAME(UTF8_STRING) = "Horatell"' ]]; then
        closed=$(date +%s.%N)
        break
    fi
    sleep 0.1
done
# A second more of recording, for any sound after the panel closed.
sleep 1
stop_recording_expecting_music "$E2E_DIR/quirky.raw" "$clicked" 1.0
sed 's/^/  /' "$E2E_DIR/quirky.txt"
# Eight notes: the recording holds sound for most of the scale's 3.17 s.
loud=$(awk '$1 == "loud" { print $2 }' "$E2E_DIR/quirky.txt")
awk -v l="$loud" 'BEGIN { exit !(l >= 2.5) }' && pass "the scale sounds for ${loud}s" ||
    fail "only ${loud}s of sound"
if [ -z "$closed" ]; then
    fail "the panel did not close after the song"
else
    after=$(seconds_between "$clicked" "$closed")
    awk -v a="$after" -v e="$expected" 'BEGIN { exit !(a >= e - 0.2 && a <= e + 1.6) }' &&
        pass "the panel closed ${after}s after the click, the song lasts ${expected}s" ||
        fail "the panel closed ${after}s after the click, the song lasts ${expected}s"
fi

click_exit
expect_clean_exit 10
e2e_finish
