// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <fluidsynth.h>

#include <cstddef>
#include <cstdint>
#include <span>

#include "MidiFile.h"

namespace horatell::player {

// The synth's channels: the song's 16, and past them one for each of the first instruments
// the song chooses, which holds it selected so that its samples stay loaded.
inline constexpr int kHeldPresets = 128;
inline constexpr int kSynthChannels = 16 + kHeldPresets;

// Plays one song's events into a FluidSynth synthesizer, each at its frame: a block is
// rendered in pieces split at event times. Used by one thread at a time.
class SongSequencer {
public:
    SongSequencer(fluid_synth_t* synth, const MidiSong& song);

    // Resets the synth and places the song at a frame: what the song had set up on its
    // channels by then is set again and the notes sounding there are struck again.
    void setUp(std::uint64_t frame);
    // Renders the next frames into 16-bit interleaved stereo and says how many. Handing
    // events to the synth takes a call at most a few milliseconds (and one event): when
    // time runs out with events still due, it returns the frames before them, perhaps
    // none, and the next call goes on from there. A flood of events at one tick thus
    // never stalls the caller, and every event sounds at its frame, except within a
    // flood: after every thousand events at one frame the synth renders 64 frames before
    // taking more, so that none of them overflows its queue.
    std::size_t render(std::span<std::int16_t> stereo);
    std::uint64_t renderedFrames() const { return rendered_; }
    // Every event is handed over and the last notes have rung out: only silence follows.
    bool rungOut() const { return rungOut_; }

private:
    void finishRender(std::uint64_t frames);

    fluid_synth_t* synth_;
    const MidiSong& song_;
    std::uint64_t rendered_ = 0;
    std::size_t nextEvent_ = 0;
    std::uint64_t nextEventFrame_ = 0;  // the frame of events[nextEvent_]
    int unrenderedEvents_ = 0;          // handed to the synth since it last rendered a block
    bool rungOut_ = false;
};

}  // namespace horatell::player
