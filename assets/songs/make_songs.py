#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Horatell developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Writes the seven songs of the clock's music player as Standard MIDI Files.

Every note is written out below as a table of melody and chords; the script
arranges those for several General MIDI instruments, writes the seven .Mid
files and README.md next to itself, and prints each song's length.

Run it again with:  python3 assets/songs/make_songs.py
It needs only the Python 3 standard library and writes the same bytes on
every run (no clocks, no random numbers, every ordering explicit).
"""

import os
import re
import struct
import sys

TPQ = 480  # ticks per quarter note
SIXTEENTH = TPQ // 4

# ---------------------------------------------------------------------------
# Reading the note tables
#
# A melody is a line of "pitch:length" tokens, e.g. "F#5:q. E5:e r:q", where
# the length is w h q e s (whole .. sixteenth), "." dots it and "+" ties two
# lengths ("q.+q."). "|" marks a bar line and is checked against the metre.
# Chords are written the same way with a chord name: "Am:h A7:q D/F#:q".
# ---------------------------------------------------------------------------

PITCH_CLASS = {'C': 0, 'D': 2, 'E': 4, 'F': 5, 'G': 7, 'A': 9, 'B': 11}
LENGTH_IN_SIXTEENTHS = {'w': 16, 'h': 8, 'q': 4, 'e': 2, 's': 1}
CHORD_INTERVALS = {
    '': (0, 4, 7),
    'm': (0, 3, 7),
    '7': (0, 4, 7, 10),
    'm7': (0, 3, 7, 10),
    'maj7': (0, 4, 7, 11),
    'dim': (0, 3, 6),
    'sus4': (0, 5, 7),
    '6': (0, 4, 7, 9),
}
CHORD_RE = re.compile(r'^([A-G][#b]?)(maj7|m7|m|7|dim|sus4|6)?(?:/([A-G][#b]?))?$')
PITCH_RE = re.compile(r'^([A-G][#b]?)(-?\d)$')


def pitch_class(name):
    pc = PITCH_CLASS[name[0]]
    if name[1:] == '#':
        pc += 1
    elif name[1:] == 'b':
        pc -= 1
    return pc % 12


def parse_pitch(text):
    match = PITCH_RE.match(text)
    if not match:
        raise ValueError('bad pitch %r' % text)
    name, octave = match.groups()
    pc = PITCH_CLASS[name[0]] + {'': 0, '#': 1, 'b': -1}[name[1:]]
    return (int(octave) + 1) * 12 + pc  # C4 = 60


def parse_length(text):
    total = 0
    for part in text.split('+'):
        match = re.fullmatch(r'([whqes])(\.?)', part)
        if not match:
            raise ValueError('bad length %r' % text)
        ticks = LENGTH_IN_SIXTEENTHS[match.group(1)] * SIXTEENTH
        if match.group(2):
            ticks = ticks * 3 // 2
        total += ticks
    return total


class Meter:
    def __init__(self, numerator, denominator):
        self.numerator = numerator
        self.denominator = denominator
        self.bar = numerator * 4 * TPQ // denominator
        compound = denominator == 8 and numerator % 3 == 0
        # The felt beat: a dotted quarter in 6/8, the written beat otherwise.
        self.beat = 3 * TPQ // 2 if compound else 4 * TPQ // denominator
        self.beats_per_bar = self.bar // self.beat
        half = self.bar // 2 if self.beats_per_bar % 2 == 0 else None
        self.strong = (0,) if half is None else (0, half)


def split_tokens(text, meter, what):
    """Yields (offset, name, length) and checks that bar lines fall on bars."""
    offset = 0
    for token in text.split():
        if token == '|':
            if offset == 0 or offset % meter.bar:
                raise ValueError('%s: bar line at tick %d is not on a bar in %r' % (what, offset, text))
            continue
        name, length = token.split(':')
        ticks = parse_length(length)
        yield offset, name, ticks
        offset += ticks
    if offset % meter.bar:
        raise ValueError('%s: %d ticks is not a whole number of bars in %r' % (what, offset, text))


class Chord:
    def __init__(self, name, start, length):
        match = CHORD_RE.match(name)
        if not match:
            raise ValueError('bad chord %r' % name)
        root, quality, bass = match.groups()
        self.name = name
        self.root = pitch_class(root)
        self.tones = tuple((self.root + i) % 12 for i in CHORD_INTERVALS[quality or ''])
        self.bass = pitch_class(bass) if bass else self.root
        self.start = start
        self.length = length

    @property
    def fifth(self):
        return self.tones[2] if len(self.tones) > 2 else self.root


class Section:
    """A stretch of music: melody (may be empty) over chords, in one metre."""

    def __init__(self, name, meter, melody, chords):
        self.name = name
        self.meter = meter
        self.chords = [Chord(n, o, t) for o, n, t in split_tokens(chords, meter, name + ' chords')]
        self.length = sum(c.length for c in self.chords)
        self.melody = []
        if melody:
            for offset, token, ticks in split_tokens(melody, meter, name + ' melody'):
                pitch = None if token == 'r' else parse_pitch(token)
                self.melody.append((offset, pitch, ticks))
            end = self.melody[-1][0] + self.melody[-1][2]
            if end != self.length:
                raise ValueError('%s: melody lasts %d ticks, chords %d' % (name, end, self.length))

    def chord_at(self, offset):
        for chord in self.chords:
            if chord.start <= offset < chord.start + chord.length:
                return chord
        raise ValueError('%s: no chord at %d' % (self.name, offset))

    def check_harmony(self):
        """Refuses melody notes that clash with the chords.

        A note on a strong beat must belong to the chord. A foreign note on
        another beat must be a passing or neighbour note (a step from the note
        before or after) and at most a beat long; off the beat anything goes.
        """
        notes = [n for n in self.melody if n[1] is not None]
        for i, (offset, pitch, ticks) in enumerate(notes):
            chord = self.chord_at(offset)
            if pitch % 12 in chord.tones:
                continue
            where = '%s bar %d, tick %d: %s' % (self.name, offset // self.meter.bar + 1,
                                                 offset % self.meter.bar, note_name(pitch))
            position = offset % self.meter.bar
            if position in self.meter.strong:
                raise ValueError('%s is not in %s on a strong beat' % (where, chord.name))
            if position % self.meter.beat == 0:
                steps = []
                if i > 0:
                    steps.append(abs(notes[i - 1][1] - pitch))
                if i + 1 < len(notes):
                    steps.append(abs(notes[i + 1][1] - pitch))
                if not any(1 <= s <= 2 for s in steps) or ticks > self.meter.beat:
                    raise ValueError('%s over %s is neither a passing nor a neighbour note' % (where, chord.name))


def note_name(pitch):
    return ['C', 'C#', 'D', 'Eb', 'E', 'F', 'F#', 'G', 'Ab', 'A', 'Bb', 'B'][pitch % 12] + str(pitch // 12 - 1)


# ---------------------------------------------------------------------------
# Songs, tracks and the MIDI file writer
# ---------------------------------------------------------------------------

KEYS = {  # name: (tonic pitch class, scale, sharps(+)/flats(-), minor)
    'G': (7, (0, 2, 4, 5, 7, 9, 11), 1, 0),
    'D': (2, (0, 2, 4, 5, 7, 9, 11), 2, 0),
    'A': (9, (0, 2, 4, 5, 7, 9, 11), 3, 0),
    'F': (5, (0, 2, 4, 5, 7, 9, 11), -1, 0),
    'Dm': (2, (0, 2, 3, 5, 7, 8, 10), -1, 1),
    'Am': (9, (0, 2, 3, 5, 7, 8, 10), 0, 1),
    'Em': (4, (0, 2, 3, 5, 7, 8, 10), 1, 1),
}


class Track:
    def __init__(self, name, program, channel, volume, pan, reverb):
        self.name = name
        self.program = program
        self.channel = channel
        self.volume = volume
        self.pan = pan
        self.reverb = reverb
        self.notes = []  # (start, length, pitch, velocity)
        self.expression = []  # (tick, value) for controller 11
        self.last_voicing = None
        self.last_bass = None

    def add(self, start, length, pitch, velocity):
        if length <= 0:
            raise ValueError('%s: empty note at %d' % (self.name, start))
        if not 0 <= pitch <= 127:
            raise ValueError('%s: pitch %d out of range' % (self.name, pitch))
        self.notes.append((start, length, pitch, max(1, min(127, int(velocity)))))

    def tidy_notes(self):
        """Sorts the notes and shortens any that would still sound when the same key is struck again."""
        notes = sorted(self.notes)
        sounding = {}  # pitch -> index of its latest note
        for i, (start, length, pitch, velocity) in enumerate(notes):
            previous = sounding.get(pitch)
            if previous is not None:
                p_start, p_length, p_pitch, p_velocity = notes[previous]
                if p_start + p_length > start:
                    if start == p_start:
                        raise ValueError('%s: %s struck twice at %d' % (self.name, note_name(pitch), start))
                    notes[previous] = (p_start, start - p_start, p_pitch, p_velocity)
            sounding[pitch] = i
        self.notes = notes


class Song:
    def __init__(self, filename, title, meter, key, bpm, midi_format=1, running_status=True):
        self.filename = filename
        self.title = title
        self.meter = meter
        self.key = key
        self.tempos = [(0, bpm)]
        self.midi_format = midi_format
        self.running_status = running_status
        self.tracks = []
        self.end = 0
        self.info = {}

    def track(self, name, program, volume=100, pan=64, reverb=40, drums=False):
        if drums:
            channel = 9
        else:
            used = {t.channel for t in self.tracks}
            channel = next(c for c in range(16) if c != 9 and c not in used)
        track = Track(name, program, channel, volume, pan, reverb)
        self.tracks.append(track)
        return track

    def tempo(self, tick, bpm):
        self.tempos = [t for t in self.tempos if t[0] != tick] + [(tick, bpm)]
        self.tempos.sort()

    def ritardando(self, start, end, from_bpm, to_bpm, step=TPQ):
        """Slows down smoothly: one tempo change every step ticks, ending at to_bpm."""
        count = (end - start) // step
        for i in range(count):
            self.tempo(start + i * step, from_bpm + (to_bpm - from_bpm) * (i + 1) / count)

    def micros_per_quarter(self):
        return [(tick, round(60000000 / bpm)) for tick, bpm in self.tempos]

    def seconds_at(self, tick):
        total = 0
        tempo_map = self.micros_per_quarter()
        for i, (start, micros) in enumerate(tempo_map):
            stop = tempo_map[i + 1][0] if i + 1 < len(tempo_map) else tick
            stop = min(stop, tick)
            if stop > start:
                total += (stop - start) * micros
        return total / (TPQ * 1000000)

    @property
    def duration(self):
        return self.seconds_at(self.end)


def variable_length(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def meta(kind, data):
    return bytes([0xFF, kind]) + variable_length(len(data)) + data


# Order of events that share a tick: meta, set-up, releases, then new notes.
META, SETUP, NOTE_OFF, NOTE_ON = range(4)


def conductor_events(song):
    meter = song.meter
    clocks = 36 if meter.beat != 4 * TPQ // meter.denominator else 24
    denominator_power = meter.denominator.bit_length() - 1
    _, _, sharps, minor = KEYS[song.key]
    events = [
        (0, META, meta(0x58, bytes([meter.numerator, denominator_power, clocks, 8]))),
        (0, META, meta(0x59, struct.pack('>bB', sharps, minor))),
    ]
    for tick, micros in song.micros_per_quarter():
        events.append((tick, META, meta(0x51, micros.to_bytes(3, 'big'))))
    return events


def instrument_events(song, track):
    ch = track.channel
    events = [
        (0, SETUP, bytes([0xC0 | ch, track.program])),
        (0, SETUP, bytes([0xB0 | ch, 7, track.volume])),
        (0, SETUP, bytes([0xB0 | ch, 10, track.pan])),
        (0, SETUP, bytes([0xB0 | ch, 91, track.reverb])),
        (0, SETUP, bytes([0xB0 | ch, 93, 0])),
        (0, SETUP, bytes([0xB0 | ch, 11, 127])),
    ]
    for tick, value in track.expression:
        events.append((tick, SETUP, bytes([0xB0 | ch, 11, value])))
    for start, length, pitch, velocity in track.notes:
        events.append((start, NOTE_ON, bytes([0x90 | ch, pitch, velocity])))
        if song.running_status:
            # A note-on with velocity 0 releases the key and keeps the status byte running.
            events.append((start + length, NOTE_OFF, bytes([0x90 | ch, pitch, 0])))
        else:
            events.append((start + length, NOTE_OFF, bytes([0x80 | ch, pitch, 64])))
    return events


def track_chunk(name, events, end, running_status):
    events = [(0, META, meta(0x03, name.encode('ascii')))] + events
    # Stable sort: the tick, then the kind of event, then the order written.
    order = sorted(range(len(events)), key=lambda i: (events[i][0], events[i][1], i))
    body = bytearray()
    now = 0
    status = None
    for i in order:
        tick, _, data = events[i]
        if tick > end:
            raise ValueError('%s: event at %d after the end %d' % (name, tick, end))
        body += variable_length(tick - now)
        now = tick
        if data[0] == 0xFF:
            body += data
            status = None  # meta events cancel running status
        elif running_status and data[0] == status:
            body += data[1:]
        else:
            body += data
            status = data[0]
    body += variable_length(end - now) + meta(0x2F, b'')
    return b'MTrk' + struct.pack('>I', len(body)) + bytes(body)


def midi_bytes(song):
    for track in song.tracks:
        track.tidy_notes()
    last_note = max(s + l for t in song.tracks for s, l, _, _ in t.notes)
    if last_note > song.end:
        raise ValueError('%s: notes run past the end' % song.title)
    if song.midi_format == 0:
        events = conductor_events(song)
        for track in song.tracks:
            events += instrument_events(song, track)
        chunks = [track_chunk(song.title, events, song.end, song.running_status)]
    else:
        chunks = [track_chunk(song.title, conductor_events(song), song.end, song.running_status)]
        for track in song.tracks:
            chunks.append(track_chunk(track.name, instrument_events(song, track), song.end,
                                      song.running_status))
    header = b'MThd' + struct.pack('>IHHH', 6, song.midi_format, len(chunks), TPQ)
    return header + b''.join(chunks)


# ---------------------------------------------------------------------------
# Arranging: melody, second voice, chords, bass
# ---------------------------------------------------------------------------

def dynamic_at(dyn, offset, length):
    if isinstance(dyn, tuple):
        return dyn[0] + (dyn[1] - dyn[0]) * offset / length
    return dyn


def velocity(base, dyn, offset, length, meter):
    """Louder on the first beat, a touch softer between beats."""
    position = offset % meter.bar
    if position == 0:
        accent = 6
    elif position in meter.strong:
        accent = 3
    elif position % meter.beat == 0:
        accent = 0
    elif position % (TPQ // 2) == 0:
        accent = -3
    else:
        accent = -6
    return round(base * dynamic_at(dyn, offset, length)) + accent


def scale_for(chord, key):
    """The key's scale, with the chord's own notes replacing their natural neighbours (G# for G in A minor)."""
    tonic, steps, _, _ = KEYS[key]
    pcs = {(tonic + s) % 12 for s in steps}
    for tone in chord.tones:
        if tone not in pcs:
            pcs.discard((tone - 1) % 12)
            pcs.add(tone)
    return pcs


def voice_below(pitch, chord, key):
    """The note a second fiddle plays under the tune: the chord note a third
    (or, under the root, a fourth) below; a scale third under passing notes."""
    if pitch % 12 in chord.tones:
        for distance in range(3, 10):
            if (pitch - distance) % 12 in chord.tones:
                return pitch - distance
    scale = scale_for(chord, key)
    for distance in (3, 4):
        if (pitch - distance) % 12 in scale and (pitch - distance) % 12 in chord.tones:
            return pitch - distance
    for distance in (3, 4):
        if (pitch - distance) % 12 in scale:
            return pitch - distance
    return pitch - 3


def second_voice(section, key):
    voice = []
    for offset, pitch, ticks in section.melody:
        if pitch is None:
            continue
        voice.append((offset, voice_below(pitch, section.chord_at(offset), key), ticks))
    return voice


def close_voicings(chord, low, high):
    """Every close-position voicing of the chord whose lowest note lies in [low, low+11]."""
    tones = list(chord.tones)
    result = []
    for rotation in range(len(tones)):
        order = tones[rotation:] + tones[:rotation]
        first = low + (order[0] - low) % 12
        voicing = [first]
        for pc in order[1:]:
            voicing.append(voicing[-1] + (pc - voicing[-1]) % 12)
        if voicing[-1] <= high:
            result.append(voicing)
    return result


def pick_voicing(track, chord, low, high):
    """The voicing that moves least from the track's last chord (smooth voice leading)."""
    options = close_voicings(chord, low, high)
    if not options:
        raise ValueError('no voicing for %s in %d..%d' % (chord.name, low, high))
    previous = track.last_voicing or [(low + high) // 2] * 3
    centre = sum(previous) / len(previous)
    best = min(options, key=lambda v: (abs(sum(v) / len(v) - centre), v))
    track.last_voicing = best
    return best


def nearest(pc, previous, low, high):
    options = [p for p in range(low, high + 1) if p % 12 == pc]
    return min(options, key=lambda p: (abs(p - previous), p))


def normalise(parts):
    result = []
    for part in parts or ():
        result.append(part if isinstance(part, tuple) else (part, 0))
    return result


class Arranger:
    """Places sections of a song one after the other on the song's tracks."""

    def __init__(self, song):
        self.song = song
        self.now = 0

    def play(self, section, melody=(), second=(), comp=None, pad=None, arp=None, bass=None,
             drums=None, dyn=1.0, final=False, check=True):
        if check:
            section.check_harmony()
        start = self.now
        meter = section.meter
        length = section.length
        for track, transpose in normalise(melody):
            self.line(track, start, section.melody, transpose, 92, dyn, length, meter, 0.94)
        if second:
            voice = second_voice(section, self.song.key)
            for track, transpose in normalise(second):
                self.line(track, start, voice, transpose, 74, dyn, length, meter, 0.94)
        if comp:
            self.comp(section, start, comp, dyn, final)
        if pad:
            self.pad(section, start, pad, dyn)
        if arp:
            self.arpeggio(section, start, arp, dyn, final)
        if bass:
            self.bass(section, start, bass, dyn, final)
        if drums:
            self.drums(section, start, drums, dyn, final)
        self.now = start + length
        self.song.end = max(self.song.end, self.now)
        if final:
            self.die_away(start + section.chords[-1].start, self.now)
        return start

    def die_away(self, chord_start, chord_end):
        """Lets the held last chord fade, then leaves a beat of silence for it to ring out."""
        fade_start = chord_start + (chord_end - chord_start) * 2 // 5
        steps = (chord_end - fade_start) // (TPQ // 4)
        for track in self.song.tracks:
            track.expression = [(fade_start + i * (TPQ // 4), round(127 - 82 * (i + 1) / steps))
                                for i in range(steps)]
        self.song.end = max(self.song.end, chord_end + TPQ)

    def line(self, track, start, notes, transpose, base, dyn, length, meter, legato):
        for offset, pitch, ticks in notes:
            if pitch is None:
                continue
            held = ticks if ticks >= meter.bar else int(ticks * legato)
            track.add(start + offset, held, pitch + transpose,
                      velocity(base, dyn, offset, length, meter))

    def comp(self, section, start, voicing, dyn, final):
        """After-beat chords: (track, beats, share of a beat held, low, high)."""
        track, beats, share, low, high = voicing
        meter = section.meter
        for index, chord in enumerate(section.chords):
            voicing = pick_voicing(track, chord, low, high)
            last = final and index == len(section.chords) - 1
            if last:
                for pitch in voicing:
                    track.add(start + chord.start, chord.length, pitch,
                              velocity(60, dyn, chord.start, section.length, meter))
                continue
            for offset in range(chord.start, chord.start + chord.length, meter.beat):
                beat = (offset % meter.bar) // meter.beat
                if beats != 'starts' and beat not in beats:
                    continue
                if beats == 'starts' and offset != chord.start:
                    continue
                held = chord.length * 9 // 10 if beats == 'starts' else int(meter.beat * share)
                for pitch in voicing:
                    track.add(start + offset, held, pitch, velocity(60, dyn, offset, section.length, meter))

    def pad(self, section, start, voicing, dyn):
        """Held chords: (track, low, high)."""
        track, low, high = voicing
        for chord in section.chords:
            for pitch in pick_voicing(track, chord, low, high):
                track.add(start + chord.start, chord.length - 10, pitch,
                          round(50 * dynamic_at(dyn, chord.start, section.length)))

    def arpeggio(self, section, start, voicing, dyn, final):
        """Broken chords in eighths: (track, pattern, lowest root)."""
        track, pattern, low = voicing
        meter = section.meter
        eighth = TPQ // 2
        for index, chord in enumerate(section.chords):
            root = low + (chord.root - low) % 12
            third = root + (chord.tones[1] - chord.root) % 12
            fifth = root + (chord.fifth - chord.root) % 12
            top = root + 12 if len(chord.tones) < 4 else root + (chord.tones[3] - chord.root) % 12
            spread = [root, fifth, top, third + 12, fifth + 12]
            if final and index == len(section.chords) - 1:
                # A rolled chord, held to the end.
                for i, pitch in enumerate(spread):
                    onset = chord.start + i * 40
                    track.add(start + onset, chord.length - i * 40, pitch,
                              round(58 * dynamic_at(dyn, chord.start, section.length)) - i * 2)
                continue
            for offset in range(chord.start, chord.start + chord.length, eighth):
                step = (offset % meter.bar) // eighth
                pitch = spread[pattern[step % len(pattern)]]
                # Let each note ring into the next, but never into the next chord.
                ring = min(2 * eighth, chord.start + chord.length - offset)
                track.add(start + offset, ring, pitch, velocity(58, dyn, offset, section.length, meter))

    def bass(self, section, start, voicing, dyn, final):
        """Bass notes on given beats, root then fifth: (track, beats, share held, low, high)."""
        track, beats, share, low, high = voicing
        meter = section.meter
        hits = []  # (offset, pitch class)
        for index, chord in enumerate(section.chords):
            count = 0
            for offset in range(chord.start, chord.start + chord.length, meter.beat):
                beat = (offset % meter.bar) // meter.beat
                if offset == chord.start or beat in beats:
                    pc = chord.bass if count % 2 == 0 else chord.fifth
                    hits.append((offset, pc, final and index == len(section.chords) - 1))
                    count += 1
        for i, (offset, pc, last) in enumerate(hits):
            following = hits[i + 1][0] if i + 1 < len(hits) else section.length
            previous = track.last_bass if track.last_bass is not None else (low + high) // 2
            pitch = nearest(pc, previous, low, high)
            track.last_bass = pitch
            if last:
                track.add(start + offset, section.length - offset, pitch,
                          velocity(80, dyn, offset, section.length, meter))
                break
            held = max(60, int((following - offset) * share))
            track.add(start + offset, held, pitch, velocity(80, dyn, offset, section.length, meter))

    def drums(self, section, start, track, dyn, final):
        """Soft brushes: bass drum on the strong beats, side stick between, closed hi-hat in eighths."""
        meter = section.meter
        eighth = TPQ // 2
        for offset in range(0, section.length, eighth):
            if final and offset >= section.chords[-1].start:
                if offset == section.chords[-1].start:
                    track.add(start + offset, TPQ, 36, 44)
                    track.add(start + offset, TPQ, 49, 36)  # a soft cymbal to close
                break
            position = offset % meter.bar
            level = dynamic_at(dyn, offset, section.length)
            if position in meter.strong:
                track.add(start + offset, eighth, 36, round(46 * level))
            elif position % meter.beat == 0:
                track.add(start + offset, eighth, 37, round(34 * level))
            track.add(start + offset, eighth // 2, 42, round((30 if position % TPQ == 0 else 22) * level))


# Standard accompaniment figures.
def waltz_comp(track):
    return (track, (1, 2), 0.45, 53, 67)


def march_comp(track, low=53, high=67):
    return (track, (1, 3), 0.45, low, high)


def waltz_bass(track, low=36, high=50):
    return (track, (0,), 0.85, low, high)


def march_bass(track, low=36, high=50):
    return (track, (0, 2), 0.85, low, high)


def held_bass(track, low=36, high=50):
    return (track, (0,), 0.97, low, high)


# ---------------------------------------------------------------------------
# 1. Vals i G-dur (waltz), own tune
# ---------------------------------------------------------------------------

def song_one():
    meter = Meter(3, 4)
    song = Song('Melodi_ett.Mid', 'Waltz in G major', meter, 'G', 138, running_status=False)
    violin = song.track('Violin', 40, volume=100, pan=56)
    flute = song.track('Flute', 73, volume=96, pan=72)
    clarinet = song.track('Clarinet', 71, volume=88, pan=80)
    accordion = song.track('Accordion', 21, volume=72, pan=44)
    bass = song.track('Acoustic Bass', 32, volume=100, pan=64)

    intro = Section('intro', meter, None, 'G:h. | C:h. | D7:h. | D7:h.')
    a = Section('A', meter,
                'B4:q D5:q G5:q | G5:h E5:q | D5:q C5:q A4:q | B4:h. |'
                ' B4:q D5:q G5:q | A5:h G5:q | F#5:q A5:q F#5:q | G5:h.',
                'G:h. | C:h. | D7:h. | G:h. | G:h. | Am:h. | D7:h. | G:h.')
    b = Section('B', meter,
                'E5:h G5:q | D5:h B4:q | C5:q E5:q A5:q | F#5:h. |'
                ' G5:q E5:q C5:q | D5:q B4:q G4:q | C5:q B4:q A4:q | G4:h.',
                'C:h. | G:h. | Am:h. | D:h. | C:h. | G:h. | D7:h. | G:h.')
    coda = Section('coda', meter, 'E5:h. | F#5:h A5:q | G5:h.+h.', 'C:h. | D7:h. | G:h.+h.')

    comp, low = waltz_comp(accordion), waltz_bass(bass)
    play = Arranger(song)
    play.play(intro, comp=comp, bass=low, dyn=0.8)
    play.play(a, melody=[violin], comp=comp, bass=low, dyn=0.85)
    play.play(a, melody=[violin], second=[clarinet], comp=comp, bass=low, dyn=0.9)
    play.play(b, melody=[violin], second=[clarinet], comp=comp, bass=low, dyn=0.95)
    play.play(b, melody=[violin], second=[clarinet], comp=comp, bass=low, dyn=(0.95, 0.85))
    play.play(a, melody=[flute], comp=comp, bass=low, dyn=0.85)
    play.play(a, melody=[flute], second=[violin], comp=comp, bass=low, dyn=0.9)
    play.play(b, melody=[flute], second=[violin], comp=comp, bass=low, dyn=0.95)
    play.play(b, melody=[violin, flute], second=[clarinet], comp=comp, bass=low, dyn=1.0)
    rit = play.play(coda, melody=[violin, flute], second=[clarinet], comp=comp, bass=low,
                    dyn=(1.0, 0.85), final=True)
    song.ritardando(rit, rit + 2 * meter.bar, 138, 100)
    song.info = dict(name='Vals i G-dur', origin='new tune in the style of a Swedish waltz (vals)',
                     tempo='138 bpm, ritardando to 100 in the coda')
    return song


# ---------------------------------------------------------------------------
# 2. Polska i d-moll, own tune
# ---------------------------------------------------------------------------

def song_two():
    meter = Meter(3, 4)
    song = Song('Melodi_två.Mid', 'Polska in D minor', meter, 'Dm', 104)
    violin = song.track('Violin', 40, volume=100, pan=52)
    viola = song.track('Viola', 41, volume=92, pan=80)
    flute = song.track('Flute', 73, volume=92, pan=68)
    guitar = song.track('Nylon Guitar', 24, volume=90, pan=40)
    strings = song.track('Strings', 48, volume=64, pan=64)
    cello = song.track('Cello', 42, volume=100, pan=60)

    intro = Section('intro', meter, None, 'Dm:h. | Dm:h. | A7:h. | A7:h.')
    a = Section('A', meter,
                'D5:e. E5:s F5:e D5:e A4:q | E5:e C#5:e A4:e C#5:e E5:q |'
                ' F5:e. G5:s A5:e F5:e D5:e F5:e | G5:e Bb5:e A5:e G5:e E5:q |'
                ' F5:e. E5:s D5:e F5:e A5:q | G5:e E5:e F5:e A5:e C6:e A5:e |'
                ' Bb5:e G5:e E5:e G5:e C#5:e E5:e | D5:q. C#5:e D5:q',
                'Dm:h. | A:h. | Dm:h. | Gm:q A7:h | Dm:h. | C:q F:h | Gm:q A7:h | Dm:h.')
    b = Section('B', meter,
                'A5:e. Bb5:s C6:e A5:e F5:q | G5:e. A5:s G5:e E5:e C5:q |'
                ' F5:e. G5:s A5:e F5:e D5:e A5:e | E5:q C#5:e E5:e A5:q |'
                ' D6:e. C6:s Bb5:e F5:e D5:q | C6:e. Bb5:s A5:e F5:e C5:q |'
                ' Bb5:e G5:e E5:e G5:e C#5:e E5:e | D5:q. C#5:e D5:q',
                'F:h. | C:h. | Dm:h. | A:h. | Bb:h. | F:h. | Gm:q A7:h | Dm:h.')
    coda = Section('coda', meter, 'Bb5:q G5:q Bb5:q | A5:q G5:q E5:q | D5:h.+h.',
                   'Gm:h. | A7:h. | Dm:h.+h.')

    comp = (guitar, (1, 2), 0.6, 52, 66)
    low = waltz_bass(cello, 38, 52)
    play = Arranger(song)
    play.play(intro, comp=comp, bass=low, dyn=0.8)
    play.play(a, melody=[violin], comp=comp, bass=low, dyn=0.85)
    play.play(a, melody=[violin], second=[viola], comp=comp, bass=low, dyn=0.9)
    play.play(b, melody=[violin], second=[viola], comp=comp, bass=low, dyn=0.95)
    play.play(b, melody=[violin], second=[viola], comp=comp, bass=low, dyn=(0.95, 0.85))
    play.play(a, melody=[flute], second=[viola], comp=comp, pad=(strings, 50, 64), bass=low, dyn=0.85)
    play.play(a, melody=[flute], second=[violin], comp=comp, pad=(strings, 50, 64), bass=low, dyn=0.9)
    play.play(b, melody=[violin, flute], second=[viola], comp=comp, pad=(strings, 50, 64), bass=low, dyn=0.95)
    play.play(b, melody=[violin, flute], second=[viola], comp=comp, pad=(strings, 50, 64), bass=low, dyn=1.0)
    rit = play.play(coda, melody=[violin, flute], second=[viola], comp=comp, pad=(strings, 50, 64),
                    bass=low, dyn=(1.0, 0.85), final=True)
    song.ritardando(rit, rit + 2 * meter.bar, 104, 76)
    song.info = dict(name='Polska i d-moll', origin='new tune in the style of a Swedish polska',
                     tempo='104 bpm, ritardando to 76 in the coda')
    return song


# ---------------------------------------------------------------------------
# 3. Broder Jakob, traditional round, for four wind instruments
# ---------------------------------------------------------------------------

def song_three():
    meter = Meter(4, 4)
    song = Song('Melodi_tre.Mid', 'Broder Jakob (round)', meter, 'F', 100)
    flute = song.track('Flute', 73, volume=92, pan=40)
    oboe = song.track('Oboe', 68, volume=84, pan=88)
    clarinet = song.track('Clarinet', 71, volume=92, pan=56)
    bassoon = song.track('Bassoon', 70, volume=96, pan=72)
    glock = song.track('Glockenspiel', 9, volume=60, pan=48)
    harp = song.track('Harp', 46, volume=80, pan=30)
    pizz = song.track('Pizzicato Strings', 45, volume=100, pan=64)

    bar_chords = 'F:q C7:q F:h'
    tune = Section('tune', meter,
                   'F4:q G4:q A4:q F4:q | F4:q G4:q A4:q F4:q | A4:q Bb4:q C5:h | A4:q Bb4:q C5:h |'
                   ' C5:e D5:e C5:e Bb4:e A4:q F4:q | C5:e D5:e C5:e Bb4:e A4:q F4:q |'
                   ' F4:q C4:q F4:h | F4:q C4:q F4:h',
                   ' | '.join([bar_chords] * 8))
    ding = Section('ding', meter, 'F4:q C4:q F4:h', bar_chords)
    backing = Section('backing', meter, None, bar_chords)
    ending = Section('ending', meter, None, 'F:w+w')
    tune.check_harmony()
    ding.check_harmony()

    voices = [(flute, 12), (oboe, 0), (clarinet, 0), (bassoon, -12)]
    play = Arranger(song)
    bar = meter.bar
    rounds_end = 32  # in bars: the last voice enters at bar 8 and sings three times
    for b in range(rounds_end):
        # More voices, a little more weight in the accompaniment.
        level = 0.75 + 0.05 * min(4, b // 2) if b < 24 else 0.95 - 0.02 * (b - 24)
        play.now = b * bar
        play.play(backing, comp=(harp, 'starts', 1.0, 53, 67), bass=(pizz, (0, 1, 2, 3), 0.5, 36, 50),
                  dyn=level)
    for k, (track, transpose) in enumerate(voices):
        entry = (2 + 2 * k) * bar
        for rep in range(3):
            start = entry + rep * tune.length
            level = (0.85, 0.95, 1.0)[rep]
            play.line(track, start, tune.melody, transpose, 88, level, tune.length, meter, 0.92)
            if k == 0 and rep == 1:
                play.line(glock, start, tune.melody, 24, 70, 0.8, tune.length, meter, 0.5)
        # Having sung three times, each voice rings "ding dang dong" until the last one is done.
        tick = entry + 3 * tune.length
        fade = 0.85
        while tick < rounds_end * bar:
            play.line(track, tick, ding.melody, transpose, 88, fade, ding.length, meter, 0.92)
            fade = max(0.55, fade - 0.06)
            tick += bar
    # All voices hold the last chord together.
    play.now = rounds_end * bar
    final_chord = {flute: 'A5', oboe: 'C5', clarinet: 'F4', bassoon: 'F3'}
    for track, name in final_chord.items():
        track.add(play.now, ending.length - 30, parse_pitch(name), 70)
    play.play(ending, comp=(harp, 'starts', 1.0, 53, 67), bass=(pizz, (0,), 1.0, 36, 50), dyn=0.8, final=True)
    song.ritardando((rounds_end - 2) * bar, rounds_end * bar + TPQ * 4, 100, 70)
    song.info = dict(name='Broder Jakob', origin='traditional round, first printed in France around 1780 and sung '
                     'in Sweden as "Broder Jakob"; arranged as a four-voice canon',
                     tempo='100 bpm, ritardando to 70 over the last bars')
    return song


# ---------------------------------------------------------------------------
# 4. Vaggvisa i a-moll (lullaby), own tune; format 0
# ---------------------------------------------------------------------------

def song_four():
    meter = Meter(6, 8)
    song = Song('Melodi_fyra.Mid', 'Lullaby in A minor', meter, 'Am', 84, midi_format=0)
    music_box = song.track('Music Box', 10, volume=100, pan=56)
    flute = song.track('Flute', 73, volume=90, pan=72)
    clarinet = song.track('Clarinet', 71, volume=80, pan=84)
    harp = song.track('Harp', 46, volume=92, pan=40)
    strings = song.track('Strings', 48, volume=60, pan=64)
    cello = song.track('Cello', 42, volume=80, pan=60)

    bar = 'q.+q.'
    intro = Section('intro', meter, None, 'Am:%s | E:%s' % (bar, bar))
    a = Section('A', meter,
                'E5:q D5:e C5:q B4:e | A4:q. E4:q. | F4:q A4:e D5:q C5:e | B4:q. E4:q. |'
                ' C5:q D5:e E5:q C5:e | D5:q F5:e A5:q G5:e | E5:q. D5:q B4:e | A4:q.+q.',
                ' | '.join('%s:%s' % (c, bar) for c in ('Am', 'Am', 'Dm', 'E', 'Am', 'Dm', 'E7', 'Am')))
    b = Section('B', meter,
                'A4:q C5:e F5:q E5:e | E5:q D5:e C5:q. | D5:q C5:e A4:q F4:e | E4:q G#4:e B4:q. |'
                ' C5:q A4:e F5:q E5:e | E5:q D5:e C5:q E5:e | D5:q F5:e E5:q D5:e | C5:q B4:e A4:q.',
                'F:%s | C:%s | Dm:%s | E:%s | F:%s | C:%s | Dm:q. E7:q. | Am:%s' % ((bar,) * 6 + (bar,)))
    coda = Section('coda', meter, 'F5:q E5:e D5:q. | E5:q. B4:q. | A4:q.+q.+q.+q.',
                   'Dm:%s | E7:%s | Am:%s+%s' % (bar, bar, bar, bar))

    arp = (harp, (0, 1, 2, 3, 2, 1), 45)
    low = held_bass(cello, 33, 48)
    play = Arranger(song)
    play.play(intro, arp=arp, bass=low, dyn=0.7)
    play.play(a, melody=[music_box], arp=arp, bass=low, dyn=0.8)
    play.play(b, melody=[flute], arp=arp, pad=(strings, 52, 66), bass=low, dyn=0.8)
    play.play(a, melody=[flute], second=[clarinet], arp=arp, pad=(strings, 52, 66), bass=low, dyn=0.85)
    play.play(b, melody=[music_box, flute], second=[clarinet], arp=arp, pad=(strings, 52, 66), bass=low,
              dyn=0.9)
    play.play(a, melody=[music_box], arp=arp, pad=(strings, 52, 66), bass=low, dyn=(0.8, 0.7))
    rit = play.play(coda, melody=[music_box, flute], second=[clarinet], arp=arp, pad=(strings, 52, 66),
                    bass=low, dyn=(0.75, 0.65), final=True)
    song.ritardando(rit - meter.bar, rit + 2 * meter.bar, 84, 58)
    song.info = dict(name='Vaggvisa i a-moll', origin='new tune in the style of a Swedish lullaby (vaggvisa)',
                     tempo='84 bpm (dotted quarter 56), ritardando to 58 at the end')
    return song


# ---------------------------------------------------------------------------
# 5. Brudmarsch i D-dur (wedding march), own tune; slow introduction
# ---------------------------------------------------------------------------

def song_five():
    meter = Meter(4, 4)
    song = Song('Melodi_fem.Mid', 'Wedding march in D major', meter, 'D', 76)
    violin = song.track('Violin', 40, volume=100, pan=52)
    viola = song.track('Viola', 41, volume=90, pan=76)
    trumpet = song.track('Trumpet', 56, volume=88, pan=60)
    horn = song.track('French Horn', 60, volume=88, pan=84)
    strings = song.track('Strings', 48, volume=76, pan=40)
    organ = song.track('Church Organ', 19, volume=56, pan=64)
    timpani = song.track('Timpani', 47, volume=80, pan=68)
    bass = song.track('Contrabass', 43, volume=100, pan=64)

    intro = Section('intro', meter, 'A4:h D5:h | B4:h G4:h | A4:q. A4:e E5:q C#5:q | D5:w',
                    'D:w | G:w | A7:w | D:w')
    a = Section('A', meter,
                'A4:q. D5:e F#5:q A5:q | G5:q. F#5:e E5:h | F#5:q. E5:e D5:q F#5:q | E5:h. A4:q |'
                ' A4:q. D5:e F#5:q A5:q | B5:q. A5:e G5:q B5:q | A5:q F#5:q E5:q C#5:q | D5:h. r:q',
                'D:w | A7:w | D:w | A:w | D:w | G:w | D:h A7:h | D:w')
    b = Section('B', meter,
                'B4:q. D5:e G5:q B5:q | A5:q. G5:e F#5:h | G5:q. F#5:e E5:q B4:q | C#5:h. r:q |'
                ' D5:q. F#5:e B5:q A5:q | G5:q. F#5:e E5:q G5:q | F#5:q A5:q G5:q E5:q | D5:h. r:q',
                'G:w | D:w | Em:w | A:w | Bm:w | G:h Em:h | D:h A7:h | D:w')
    coda = Section('coda', meter, 'B5:h A5:q G5:q | F#5:w+w', 'G:h A7:h | D:w+w')

    comp = march_comp(strings)
    low = march_bass(bass, 36, 50)
    drum = (timpani, (0,), 0.5, 38, 45)
    play = Arranger(song)
    play.play(intro, melody=[(horn, 0)], pad=(organ, 50, 64), bass=held_bass(bass, 36, 50), dyn=0.8)
    song.tempo(play.now, 92)
    play.play(a, melody=[violin], comp=comp, bass=low, dyn=0.85)
    play.play(a, melody=[violin], second=[viola], comp=comp, pad=(organ, 50, 64), bass=low, dyn=0.9)
    play.play(b, melody=[trumpet], second=[horn], comp=comp, bass=low, dyn=0.9)
    play.play(a, melody=[violin, trumpet], second=[viola, horn], comp=comp, pad=(organ, 50, 64), bass=low,
              dyn=1.0)
    rit = play.play(coda, melody=[violin, trumpet], second=[viola, horn], comp=comp, pad=(organ, 50, 64),
                    bass=low, dyn=(1.0, 0.9), final=True)
    # Timpani mark the last statement of the tune and the close.
    tune_start = rit - a.length
    play.now = tune_start
    play.bass(a, tune_start, drum, 0.8, False)
    play.bass(coda, rit, drum, 0.9, True)
    play.now = rit + coda.length
    song.ritardando(rit, rit + meter.bar, 92, 72)
    song.info = dict(name='Brudmarsch i D-dur', origin='new tune in the style of a Swedish wedding march (brudmarsch)',
                     tempo='76 bpm introduction, then 92 bpm, ritardando to 72 in the coda')
    return song


# ---------------------------------------------------------------------------
# 6. Schottis i A-dur, own tune
# ---------------------------------------------------------------------------

def song_six():
    meter = Meter(4, 4)
    song = Song('Melodi_sex.Mid', 'Schottis in A major', meter, 'A', 120)
    accordion = song.track('Accordion', 21, volume=92, pan=52)
    clarinet = song.track('Clarinet', 71, volume=96, pan=76)
    guitar = song.track('Steel Guitar', 25, volume=84, pan=36)
    bass = song.track('Acoustic Bass', 32, volume=100, pan=64)
    drums = song.track('Drums', 0, volume=70, pan=64, drums=True)

    intro = Section('intro', meter, None, 'A:w | E7:w')
    a = Section('A', meter,
                'C#5:e. E5:s A5:e. E5:s C#5:e. E5:s A5:q | C#6:e. B5:s A5:e. F#5:s E5:h |'
                ' D5:e. E5:s G#5:e. E5:s B4:e. D5:s E5:q | D5:e. C#5:s B4:e. C#5:s D5:h |'
                ' C#5:e. E5:s A5:e. E5:s C#5:e. E5:s A5:q | A5:e. F#5:s D5:e. F#5:s A5:h |'
                ' E5:e. C#5:s A5:e. E5:s D5:e. B4:s G#4:e. B4:s | A4:q C#5:q A4:q r:q',
                'A:w | A:w | E7:w | E7:w | A:w | D:w | A:h E7:h | A:w')
    b = Section('B', meter,
                'F#5:e. A5:s D6:e. A5:s F#5:e. D5:s A4:q | D5:e. E5:s F#5:e. G5:s A5:h |'
                ' C#6:e. B5:s A5:e. E5:s C#5:e. E5:s A5:q | A5:e. G#5:s A5:e. B5:s C#6:h |'
                ' D6:e. B5:s G#5:e. B5:s E5:h | B4:e. D5:s E5:e. F#5:s G#5:h |'
                ' A5:e. G#5:s A5:e. C#5:s B4:e. C#5:s D5:e. G#4:s | A4:q C#5:q A4:q r:q',
                'D:w | D:w | A:w | A:w | E7:w | E7:w | A:h E7:h | A:w')
    coda = Section('coda', meter, 'E5:e. C#5:s A5:e. E5:s D5:e. B4:s G#4:e. B4:s | A4:w',
                   'A:h E7:h | A:w')

    comp = march_comp(guitar, 54, 68)
    low = march_bass(bass, 33, 47)
    play = Arranger(song)
    play.play(intro, comp=comp, bass=low, dyn=0.8)
    play.play(a, melody=[accordion], comp=comp, bass=low, dyn=0.85)
    play.play(a, melody=[accordion], second=[clarinet], comp=comp, bass=low, dyn=0.9)
    play.play(b, melody=[accordion], second=[clarinet], comp=comp, bass=low, dyn=0.95)
    play.play(b, melody=[accordion], second=[clarinet], comp=comp, bass=low, dyn=0.95)
    play.play(a, melody=[clarinet], comp=comp, bass=low, drums=drums, dyn=0.85)
    play.play(a, melody=[clarinet], second=[accordion], comp=comp, bass=low, drums=drums, dyn=0.9)
    play.play(b, melody=[accordion], second=[clarinet], comp=comp, bass=low, drums=drums, dyn=0.95)
    play.play(b, melody=[accordion, clarinet], comp=comp, bass=low, drums=drums, dyn=1.0)
    rit = play.play(coda, melody=[accordion, clarinet], comp=comp, bass=low, drums=drums, dyn=0.95, final=True)
    song.ritardando(rit, rit + meter.bar, 120, 96)
    song.info = dict(name='Schottis i A-dur', origin='new tune in the style of a Swedish schottis',
                     tempo='120 bpm, ritardando to 96 in the last bars')
    return song


# ---------------------------------------------------------------------------
# 7. Gånglåt i e-moll (walking tune), own tune
# ---------------------------------------------------------------------------

def song_seven():
    meter = Meter(4, 4)
    song = Song('Melodi_sju.Mid', 'Walking tune in E minor', meter, 'Em', 100)
    violin = song.track('Violin', 40, volume=100, pan=52)
    flute = song.track('Flute', 73, volume=92, pan=70)
    viola = song.track('Viola', 41, volume=90, pan=80)
    guitar = song.track('Nylon Guitar', 24, volume=92, pan=36)
    strings = song.track('Strings', 48, volume=60, pan=64)
    bass = song.track('Acoustic Bass', 32, volume=100, pan=64)

    intro = Section('intro', meter, None, 'Em:w | B7:w')
    a = Section('A', meter,
                'E5:e F#5:e G5:e A5:e B5:q E5:q | G5:e. F#5:s E5:e G5:e B5:h |'
                ' A5:e B5:e C6:e A5:e E5:q A5:q | F#5:q. E5:e D#5:q B4:q |'
                ' E5:e F#5:e G5:e E5:e B5:q G5:q | A5:e. G5:s F#5:e E5:e D5:q F#5:q |'
                ' G5:e F#5:e G5:e B5:e A5:e F#5:e D#5:e F#5:e | E5:h. r:q',
                'Em:w | Em:w | Am:w | B7:w | Em:w | D:w | G:h B7:h | Em:w')
    b = Section('B', meter,
                'B5:q. A5:e G5:q D5:q | A5:q. G5:e F#5:h | G5:e A5:e B5:e G5:e E5:q G5:q |'
                ' F#5:h B4:q r:q | E5:q. F#5:e G5:q E5:q | D5:e G5:e B5:e G5:e D5:q B4:q |'
                ' C5:e E5:e A5:e C5:e B4:e D#5:e F#5:e A5:e | G5:q. F#5:e E5:h',
                'G:w | D:w | Em:w | B7:w | C:w | G:w | Am:h B7:h | Em:w')
    coda = Section('coda', meter, 'C6:q. B5:e A5:q F#5:q | E5:w+w', 'Am:h B7:h | Em:w+w')

    arp = (guitar, (0, 1, 2, 3, 4, 3, 2, 1), 45)
    low = march_bass(bass, 33, 47)
    play = Arranger(song)
    play.play(intro, arp=arp, bass=low, dyn=0.8)
    play.play(a, melody=[violin], arp=arp, bass=low, dyn=0.85)
    play.play(a, melody=[violin], second=[viola], arp=arp, bass=low, dyn=0.9)
    play.play(b, melody=[violin], second=[viola], arp=arp, bass=low, dyn=0.95)
    play.play(b, melody=[violin], second=[viola], arp=arp, pad=(strings, 52, 66), bass=low, dyn=0.95)
    play.play(a, melody=[flute], second=[violin], arp=arp, pad=(strings, 52, 66), bass=low, dyn=0.9)
    play.play(b, melody=[flute, violin], second=[viola], arp=arp, pad=(strings, 52, 66), bass=low, dyn=1.0)
    rit = play.play(coda, melody=[flute, violin], second=[viola], arp=arp, pad=(strings, 52, 66), bass=low,
                    dyn=(1.0, 0.85), final=True)
    song.ritardando(rit, rit + meter.bar, 100, 76)
    song.info = dict(name='Gånglåt i e-moll', origin='new tune in the style of a Swedish walking tune (gånglåt)',
                     tempo='100 bpm, ritardando to 76 in the coda')
    return song


SONGS = [song_one, song_two, song_three, song_four, song_five, song_six, song_seven]


def readme(songs):
    lines = [
        '# Songs',
        '',
        'Seven Standard MIDI Files for the clock\'s music player, written by',
        '`make_songs.py` from the note tables inside it. To write them again:',
        '',
        '    python3 assets/songs/make_songs.py',
        '',
        'The script uses only the Python 3 standard library and writes the same',
        'bytes on every run. It also rewrites this file. Durations come from each',
        'file\'s tempo map: the time of its last event, End of Track included.',
        'Tempos are in quarter notes per minute; 480 ticks to the quarter note.',
        '',
        '| File | Title | Melody | Metre | Instruments | Tempo | MIDI | Duration (s) |',
        '|---|---|---|---|---|---|---|---|',
    ]
    for song in songs:
        instruments = ', '.join(t.name for t in song.tracks)
        form = 'format %d, %d track%s' % (song.midi_format, 1 if song.midi_format == 0 else len(song.tracks) + 1,
                                          '' if song.midi_format == 0 else 's')
        form += ', running status' if song.running_status else ', note-off events, no running status'
        if any(t.channel == 9 for t in song.tracks):
            form += ', soft drums on channel 10'
        metre = '%d/%d' % (song.meter.numerator, song.meter.denominator)
        lines.append('| %s | %s | %s | %s | %s | %s | %s | %.3f |' % (
            song.filename, song.info['name'], song.info['origin'], metre, instruments, song.info['tempo'], form,
            song.duration))
    lines += ['', 'All melodies are either traditional (public domain) or written for this program.', '']
    return '\n'.join(lines)


def main():
    folder = os.path.dirname(os.path.abspath(__file__))
    songs = [make() for make in SONGS]
    for song in songs:
        data = midi_bytes(song)
        # The names carry Swedish letters; write them as UTF-8 whatever the locale.
        path = os.path.join(os.fsencode(folder), song.filename.encode('utf-8'))
        with open(path, 'wb') as out:
            out.write(data)
        print('%-16s %6d bytes  %8.3f s  format %d' % (song.filename, len(data), song.duration, song.midi_format))
    with open(os.path.join(folder, 'README.md'), 'w', encoding='utf-8', newline='\n') as out:
        out.write(readme(songs))
    return 0


if __name__ == '__main__':
    sys.exit(main())
