// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// libFuzzer entry point for the whole path of a song: bytes, the MIDI reader, the event
// list, and the sequencer handing the events to a FluidSynth synthesizer (with the small
// General MIDI soundfont where it is installed) while rendering, from the beginning and
// resumed halfway. Besides the sanitizers' checks it traps when an accepted song breaks
// what the reader promises the sequencer.
#include <fluidsynth.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "MidiFile.h"
#include "SongSequencer.h"
#include "TimeValues.h"

using namespace horatell;

namespace {

// One synthesizer for the whole run, as in the program: made on the first input.
fluid_synth_t* sharedSynth() {
    static fluid_synth_t* synth = [] {
        for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) {
            fluid_set_log_function(level, nullptr, nullptr);
        }
        fluid_settings_t* settings = new_fluid_settings();
        fluid_settings_setnum(settings, "synth.sample-rate", player::kSongFrameRate);
        fluid_synth_t* made = new_fluid_synth(settings);
        const char* font = std::getenv("FUZZ_SOUNDFONT");
        fluid_synth_sfload(made, font != nullptr ? font : "/usr/share/sounds/sf2/TimGM6mb.sf2", 1);
        return made;
    }();
    return synth;
}

bool songIsSane(const player::MidiSong& song, std::size_t size) {
    std::uint64_t frame = 0;
    std::size_t sysexCount = 0;
    for (const player::SongEvent& event : song.events) {
        frame += event.waitFrames;
        if (event.status == player::kSysexStatus) {
            const std::size_t number = (std::size_t{event.data[0]} << 16) |
                                       (std::size_t{event.data[1]} << 8) | event.data[2];
            if (number != sysexCount++) return false;
        } else if (event.status != player::kPauseStatus &&
                   (event.status < 0x80 || event.data[0] > 0x7F || event.data[1] > 0x7F)) {
            return false;
        }
    }
    return song.noteOnCount > 0 && song.noteOnCount <= size / 2 &&
           song.sysexStarts.size() == sysexCount + 1 && frame <= song.endFrame &&
           song.endFrame <= player::kMaxSongFrames && std::isfinite(song.durationSeconds) &&
           song.durationSeconds >= 0 && song.durationSeconds <= player::kLongestShownSeconds &&
           song.events.size() <= size / 2 + 256;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const player::MidiReading reading = player::readMidiFile({data, size});
    if (!reading.song) return 0;
    const player::MidiSong& song = *reading.song;
    if (!songIsSane(song, size)) __builtin_trap();

    // A few blocks from the beginning, then from halfway, as a resumed song plays.
    fluid_synth_t* synth = sharedSynth();
    player::SongSequencer sequencer(synth, song);
    std::vector<std::int16_t> block(64 * 2);  // short blocks: many inputs a second
    for (const std::uint64_t start : {std::uint64_t{0}, song.endFrame / 2}) {
        sequencer.setUp(start);
        std::uint64_t rendered = 0;
        for (int i = 0; i < 4; ++i) rendered += sequencer.render(block);
        if (sequencer.renderedFrames() != start + rendered || rendered > 4 * 64) __builtin_trap();
    }
    return 0;
}
