#pragma once

#include <fluidsynth.h>

#include <cstdint>
#include <span>

#include "MidiFile.h"

namespace player {

// Plays one song's events into a FluidSynth synthesizer, each at its frame: a block is
// rendered in pieces split at event times. Used by one thread at a time.
class SongSequencer {
public:
    SongSequencer(fluid_synth_t* synth, const MidiSong& song);

    // Resets the synth and places the song at a frame: what the song had set up on its
    // channels by then is set again and the notes sounding there are struck again.
    void setUp(std::uint64_t frame);
    // Renders the next frames into 16-bit interleaved stereo. The events handed to the synth
    // in one call take at most a few milliseconds; those still due wait for the next call
    // and sound late, so that a flood of events at one tick cannot stall the caller.
    void render(std::span<std::int16_t> stereo);
    std::uint64_t renderedFrames() const { return rendered_; }
    // Every event is handed over and the last notes have rung out: only silence follows.
    bool rungOut() const { return rungOut_; }

private:
    fluid_synth_t* synth_;
    const MidiSong& song_;
    std::uint64_t rendered_ = 0;
    std::size_t nextEvent_ = 0;
    std::uint64_t nextEventFrame_ = 0;  // the frame of events[nextEvent_]
    bool rungOut_ = false;
};

}  // namespace player
