#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "PcmSink.h"

namespace player {

// The one synthesizer behind every engine object: FluidSynth's settings, the synth with
// its soundfont (loaded once, since a large font takes a noticeable time to read), the
// sound output and the thread that renders into it. Engine objects load their songs
// here and share the host by shared_ptr; one song plays at a time, and starting one
// halts whichever played before.
//
// Songs are named by the number load() gives. All calls come from one thread (the
// program's), apart from the render thread inside.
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

    // Puts a Standard MIDI File's bytes into a player of its own, stopped at the
    // beginning; 0 when that fails.
    int load(std::span<const std::uint8_t> midiFile);
    // Starts or resumes the song (from the beginning once it has played out); false when
    // no output at all can be had.
    bool start(int song);
    // Halts the song where it is, silencing the synth; harmless when it is not playing.
    void halt(int song);
    // Seconds heard since the song's beginning. It keeps growing, by the clock, once the
    // song has played out and until it is halted.
    double position(int song) const;
    // Halts the song and forgets it.
    void unload(int song);

private:
    struct State;
    explicit SynthHost(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace player
