// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "MidiFile.h"
#include "PcmSink.h"

namespace horatell::player {

// The one synthesizer behind every engine object: FluidSynth's settings, the synth with
// its soundfont (loaded once, since a large font takes a noticeable time to read), the
// sound output and the thread that renders into it. The render thread is the sequencer:
// it hands each event of the playing song to the synth at its frame, splitting blocks at
// event times. Engine objects load their songs here and share the host by shared_ptr;
// one song plays at a time, and starting one halts whichever played before.
//
// No call waits for the render thread: it alone opens, writes and closes the sound output,
// so a sound server that stops answering holds it and nothing else. The events handed
// over in a block are held to a few milliseconds of work, the rest following in the next.
//
// Songs are named by the number load() gives. All calls come from one thread (the
// program's), apart from the render thread inside and load(), which may come from any
// thread while others run.
class SynthHost {
public:
    // Null when FluidSynth cannot make a synthesizer at all. The soundfont is the first
    // of soundFontCandidates(programFolder, systemFonts) that loads; without one the host
    // exists but cannot load songs. `output` makes the sound output; where it cannot be
    // opened the host plays into a silent output that keeps real time.
    static std::shared_ptr<SynthHost> create(const std::string& programFolder,
                                             const std::vector<std::string>& systemFonts,
                                             sound::PcmSinkFactory output);
    ~SynthHost();
    SynthHost(const SynthHost&) = delete;
    SynthHost& operator=(const SynthHost&) = delete;

    bool hasSoundFont() const;
    // The path of the soundfont in use; empty without one.
    std::string soundFontPath() const;

    // Takes a song the reader made, stopped at its beginning; 0 without a soundfont.
    int load(MidiSong song);
    // Starts or resumes the song at the frame where it was halted (from the beginning once
    // it has played out); notes that sounded there are struck again. The output opens on
    // the render thread (a silent one that keeps time where there is no device). False for
    // a song it does not know.
    bool start(int song);
    // Halts the song where it is, silencing the synth; harmless when it is not playing.
    void halt(int song);
    // Seconds heard since the song's beginning, whatever the output's delay. It reaches the
    // song's duration when its last event is heard and keeps growing, in silence, until
    // the song is halted.
    double position(int song) const;
    // Halts the song and forgets it.
    void unload(int song);

private:
    struct State;
    explicit SynthHost(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace horatell::player
