// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "MediaEngine.h"
#include "PcmSink.h"

namespace horatell::player {

class SynthHost;

// Makes FluidSynth engine objects that share one synthesizer, made with the first engine
// and kept by this factory and its engines: the soundfont is read once, however many
// songs follow. The soundfont is the first .sf2 or .sf3 in the program folder, else the
// first of the system fonts present. Made at the first create(), or ahead by warmUp().
class FluidSynthEngineFactory : public MediaEngineFactory {
public:
    // Plays through the default sound device, or unheard in real time without one.
    explicit FluidSynthEngineFactory(std::string programFolder);
    // Plays through the outputs `output` makes, with the system fonts given.
    FluidSynthEngineFactory(std::string programFolder, sound::PcmSinkFactory output,
                            std::vector<std::string> systemFonts);
    ~FluidSynthEngineFactory() override;

    // A new engine; null only when FluidSynth cannot make a synthesizer. Without any
    // soundfont the engine exists but refuses every file.
    std::shared_ptr<MediaEngine> create() override;
    // Makes the synthesizer with its soundfont now, so that the first create() finds it
    // ready. Called from the thread that calls create(), or before it on another one.
    void warmUp() override;

private:
    std::string programFolder_;
    sound::PcmSinkFactory output_;
    std::vector<std::string> systemFonts_;
    std::shared_ptr<SynthHost> host_;
};

}  // namespace horatell::player
