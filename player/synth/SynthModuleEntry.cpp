// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The module's one entry point: the program opens the module when the first song starts
// and asks it for the engine factory through this symbol.
#include "FluidSynthEngineFactory.h"
#include "SynthModule.h"

extern "C" __attribute__((visibility("default"))) horatell::player::MediaEngineFactory*
horatellCreateEngineFactory(const char* programFolder) {
    return new horatell::player::FluidSynthEngineFactory(programFolder);
}
