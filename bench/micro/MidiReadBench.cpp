// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading the first song's MIDI file into the sequencer's event list: from bytes in
// memory, and from the file on disk as the player does when a song starts.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "MidiFile.h"

using namespace horatell;

namespace {

const std::string SongPath = HORATELL_SOURCE "/assets/songs/Melodi_ett.Mid";

void BM_MidiReadBytes(benchmark::State& state) {
    std::ifstream in(SongPath, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    for (auto _ : state) {
        auto reading = player::readMidiFile(bytes);
        benchmark::DoNotOptimize(reading);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_MidiReadFile(benchmark::State& state) {
    for (auto _ : state) {
        auto reading = player::readMidiFileAt(SongPath);
        benchmark::DoNotOptimize(reading);
    }
}

}  // namespace

BENCHMARK(BM_MidiReadBytes);
BENCHMARK(BM_MidiReadFile);
