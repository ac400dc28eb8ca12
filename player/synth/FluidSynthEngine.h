// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <string>

#include "MediaEngine.h"

namespace horatell::player {

class SynthHost;

// A MIDI song played on the host's shared synthesizer. The program's own MIDI reader
// decides what is playable and makes the events the host's sequencer plays; the length is
// the time of the last event, the position what has been heard, counted in frames.
class FluidSynthEngine : public MediaEngine {
public:
    explicit FluidSynthEngine(std::shared_ptr<SynthHost> host);
    // Silences and forgets the song at once.
    ~FluidSynthEngine() override;
    FluidSynthEngine(const FluidSynthEngine&) = delete;
    FluidSynthEngine& operator=(const FluidSynthEngine&) = delete;

    bool load(const std::string& path) override;
    bool play() override;
    void stop() override;
    double duration() const override { return duration_; }
    double position() const override;

private:
    void forgetSong();

    std::shared_ptr<SynthHost> host_;
    int song_ = 0;  // the host's number for the loaded song; 0 for none
    double duration_ = 0.0;
};

}  // namespace horatell::player
