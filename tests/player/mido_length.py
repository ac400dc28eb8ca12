#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 Horatell developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Prints the length in seconds that mido computes for each MIDI file given, one line each:
"SECONDS" or "unreadable" (mido refuses the file or cannot time it). An independent
reading of the tempo map for the player's tests."""
import sys

import mido

for path in sys.argv[1:]:
    try:
        print(repr(mido.MidiFile(path).length))
    except Exception:  # any failure of mido's: the file is not one it can time
        print("unreadable")
