// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <string>

#include "MediaEngine.h"

namespace horatell::player {

// What the synthesizer module exports: a function making its engine factory for the
// program folder, which the caller then owns.
inline constexpr const char* SynthModuleEntryName = "horatellCreateEngineFactory";
using SynthModuleEntry = MediaEngineFactory* (*)(const char* programFolder);

// Makes music engines with the synthesizer module in the program folder, opened at the
// first create(): until a song is asked for, none of FluidSynth's libraries, no soundfont
// and no render thread are in the process. The module stays loaded until the program ends,
// since the engines it made run its code.
class SynthModuleEngineFactory : public MediaEngineFactory {
public:
    SynthModuleEngineFactory(std::string programFolder, std::string moduleFileName);
    ~SynthModuleEngineFactory() override;

    // Null when the module cannot be loaded (also at every later call, without a retry)
    // or when its factory makes no engine.
    std::shared_ptr<MediaEngine> create() override;
    bool moduleLoaded() const { return factory_ != nullptr; }

private:
    void loadModule();

    std::string programFolder_;
    std::string modulePath_;
    bool loadAttempted_ = false;
    std::unique_ptr<MediaEngineFactory> factory_;
};

}  // namespace horatell::player
