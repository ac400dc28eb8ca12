#!/bin/sh

# SPDX-FileCopyrightText: 2026 Horatell developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the song fuzz target (the MIDI reader, the event list and the sequencer feeding a
# FluidSynth synthesizer) with clang (libFuzzer, AddressSanitizer, UBSan) and runs it over a
# scratch copy of the seed corpus.
#   tests/fuzz/run_fuzz.sh [seconds] [more libFuzzer options]
# Seconds default to 60. FUZZ_WORK_DIR picks the scratch folder (default build-fuzz in the
# repository). Crashing inputs land there as crash-*, leak-*, timeout-* or slow-unit-*.
# Exits 77 when clang++ is missing, so that ctest can count the run as skipped.
set -eu

seconds=${1:-60}
[ $# -gt 0 ] && shift

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=${FUZZ_WORK_DIR:-$root/build-fuzz}
cxx=${FUZZ_CXX:-clang++}

if ! command -v "$cxx" >/dev/null 2>&1; then
    echo "SKIP: $cxx not found; the MIDI fuzz target needs clang with libFuzzer"
    exit 77
fi

mkdir -p "$work"
"$cxx" -std=c++20 -g -O1 -Wall -Wextra -fsanitize=fuzzer,address,undefined \
    -fno-sanitize-recover=all -I"$root/player" -I"$root/player/synth" -I"$root/toolkit" $(pkg-config --cflags fluidsynth) \
    "$here/midi_fuzz.cpp" "$root/player/synth/MidiFile.cpp" "$root/player/synth/SongChase.cpp" \
    "$root/player/synth/SongSequencer.cpp" "$root/toolkit/RegularFile.cpp" \
    $(pkg-config --libs fluidsynth) -o "$work/midi_fuzz"

# The fuzzer adds what it finds to its corpus folder: keep the committed seeds untouched.
rm -rf "$work/corpus"
cp -R "$here/corpus" "$work/corpus"

# From the scratch folder, where -jobs writes its fuzz-N.log files.
cd "$work"
"$work/midi_fuzz" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
    -dict="$here/midi.dict" -artifact_prefix="$work/" -print_final_stats=1 "$@" "$work/corpus"
