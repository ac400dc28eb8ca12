#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Horatell developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Writes the hand-made part of the fuzz seed corpus: tiny MIDI files, valid ones and ones
broken in one place. The found-* files beside them are inputs the fuzzer reached new code
with, kept as seeds (a coverage merge of its grown corpus over these files)."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")


def var_len(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, 0x80 | (value & 0x7F))
        value >>= 7
    return bytes(out)


def ev(delta, *data):
    return var_len(delta) + bytes(data)


def tempo(delta, micros):
    return var_len(delta) + bytes([0xFF, 0x51, 0x03]) + micros.to_bytes(3, "big")


def eot(delta=0):
    return ev(delta, 0xFF, 0x2F, 0x00)


def chunk(name, body):
    return name + struct.pack(">I", len(body)) + body


def track(*events):
    return chunk(b"MTrk", b"".join(events))


def header(fmt, tracks, division):
    return chunk(b"MThd", struct.pack(">HHH", fmt, tracks, division))


def song(fmt, division, *tracks):
    return header(fmt, len(tracks), division) + b"".join(tracks)


NOTES = (ev(0, 0x90, 60, 100), ev(96, 0x80, 60, 64), eot())

SEEDS = {
    "format0_notes.mid": song(0, 96, track(ev(0, 0xC0, 0), *NOTES)),
    "format1_tempo_change.mid": song(
        1, 480,
        track(tempo(0, 600000), ev(0, 0xFF, 0x58, 4, 4, 2, 24, 8), tempo(1920, 400000), eot(960)),
        track(ev(0, 0x90, 60, 100), ev(3360, 0x80, 60, 64), eot(240))),
    "tempo_in_later_tracks.mid": song(
        1, 100, track(ev(0, 0x90, 60, 100), ev(400, 0x80, 60, 0), eot()),
        track(tempo(0, 250000), tempo(200, 1000000), eot()), track(tempo(100, 500000), eot())),
    "running_status.mid": song(
        0, 480,
        track(ev(0, 0x90, 60, 100), ev(240, 62, 100), ev(240, 60, 0), ev(0, 0xC1, 5), ev(240, 6),
              ev(0, 0xE1, 0, 0x40), ev(0, 0x10, 0x40), eot(480))),
    "sysex_unknown_chunks.mid": chunk(b"MThd", bytes([0, 1, 0, 2, 0, 192, 0xAB, 0xCD]))
    + chunk(b"XFIH", b"\x01\x02\x03") + track(tempo(0, 750000), eot()) + chunk(b"Junk", b"")
    + track(ev(0, 0xF0, 5, 0x7E, 0x7F, 9, 1, 0xF7), ev(0, 0xF7, 2, 0xF3, 1),
            ev(0, 0xFF, 0x01, 2, ord("h"), ord("i")), *NOTES, b"\x00\x90") + b"\xDE\xAD",
    "no_end_of_track.mid": song(0, 96, track(*NOTES[:2])),
    "empty_song.mid": song(0, 96, track(eot())),
    "largest_delta.mid": song(0, 0x7FFF, track(tempo(0, 1), eot(0x0FFFFFFF))),
    "smpte_division.mid": song(0, 0xE728, track(*NOTES)),
    "format2.mid": song(2, 96, track(*NOTES), track(*NOTES)),
    "truncated.mid": song(0, 96, track(*NOTES))[:-2],
    "vlq_of_5_bytes.mid": song(0, 96, track(b"\x81\x80\x80\x80\x00\x90\x3c\x64", eot())),
    "running_status_after_meta.mid": song(
        0, 96, track(ev(0, 0x90, 60, 100), ev(0, 0xFF, 1, 1, ord("x")), ev(96, 60, 0), eot())),
    "two_tracks_declared_one_present.mid": header(1, 2, 96) + track(*NOTES),
    "realtime_and_common_in_track.mid": song(
        0, 96, track(ev(0, 0x90, 60, 100), ev(10, 0xFE), ev(0, 0xF2, 1, 2), ev(0, 0xF1, 3),
                     ev(86, 60, 0), eot())),
    "running_status_after_sysex.mid": song(
        0, 96, track(ev(0, 0x90, 60, 100), ev(0, 0xF0, 2, 0x7D, 0xF7), ev(96, 60, 0), eot())),
    "rmid_wrapper.mid": b"RIFF" + struct.pack("<I", 40) + b"RMIDdata" + struct.pack("<I", 30)
    + song(0, 96, track(*NOTES)),
    "resume_state.mid": song(
        0, 96, track(ev(0, 0xB0, 0, 1), ev(0, 0xB0, 32, 2), ev(0, 0xC0, 19), ev(0, 0xB0, 101, 0),
                     ev(0, 0xB0, 100, 0), ev(0, 0xB0, 6, 12), ev(0, 0xE0, 0, 0x50),
                     ev(0, 0xD0, 40), ev(0, 0x90, 60, 100), ev(0, 0xF0, 5, 0x7E, 0x7F, 9, 1, 0xF7),
                     ev(200, 0x80, 60, 0), eot())),
    "program_change_flood.mid": song(
        0, 96, track(*[ev(0, 0xC0 | (i % 3), i % 128) for i in range(60)], *NOTES)),
}

os.makedirs(CORPUS, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(CORPUS, name), "wb") as f:
        f.write(data)
