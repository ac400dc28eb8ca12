#pragma once

#include <memory>
#include <string>

#include "MediaEngine.h"

namespace player {

class SynthHost;

// A MIDI song played by FluidSynth on the host's shared synthesizer. The song's length
// comes from the program's own MIDI reader, which also decides what is playable; the
// position is what has been heard, counted in rendered frames.
class FluidSynthEngine : public MediaEngine {
public:
    explicit FluidSynthEngine(std::shared_ptr<SynthHost> host);
    // Silences and forgets the song at once.
    ~FluidSynthEngine() override;
    FluidSynthEngine(const FluidSynthEngine&) = delete;
    FluidSynthEngine& operator=(const FluidSynthEngine&) = delete;

    bool RenderFile(const std::string& path) override;
    bool Run() override;
    void Stop() override;
    double Duration() const override { return duration_; }
    double CurrentPosition() const override;

private:
    void forgetSong();

    std::shared_ptr<SynthHost> host_;
    int song_ = 0;  // the host's number for the loaded song; 0 for none
    double duration_ = 0.0;
};

}  // namespace player
