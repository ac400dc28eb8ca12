// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "MediaEngine.h"

namespace horatell::player {

// What the synthesizer module exports: a function making its engine factory for the
// program folder, which the caller then owns.
inline constexpr const char* SynthModuleEntryName = "horatellCreateEngineFactory";
using SynthModuleEntry = MediaEngineFactory* (*)(const char* programFolder);

// Makes music engines with the synthesizer module in the program folder, opened at the
// first create(): until a song is asked for, none of FluidSynth's libraries, no soundfont
// and no render thread are in the process. The module stays loaded until the program ends,
// since the engines it made run its code. warmUp() opens it ahead, on a thread of its own,
// with the soundfont read; create() then waits only for what is left of that.
// create() and warmUp() are called from one thread (the window's).
class SynthModuleEngineFactory : public MediaEngineFactory {
public:
    SynthModuleEngineFactory(std::string programFolder, std::string moduleFileName);
    ~SynthModuleEngineFactory() override;

    // Null when the module cannot be loaded (also at every later call, without a retry)
    // or when its factory makes no engine.
    std::shared_ptr<MediaEngine> create() override;
    // Opens the module and has its factory read the soundfont on a thread of its own;
    // returns at once. Only the first call (or create()) loads.
    void warmUp() override;
    bool moduleLoaded() const { return loaded_; }

private:
    void loadModule();
    // Waits for a warm-up under way to end.
    void finishWarmUp();

    std::string programFolder_;
    std::string modulePath_;
    bool loadAttempted_ = false;
    // Written by the warm-up thread, read here only once it has been joined.
    std::unique_ptr<MediaEngineFactory> factory_;
    std::atomic<bool> loaded_ = false;
    std::thread warmer_;
};

}  // namespace horatell::player
