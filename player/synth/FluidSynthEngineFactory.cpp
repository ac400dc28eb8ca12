// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FluidSynthEngineFactory.h"

#include "AlsaPcmSink.h"
#include "FluidSynthEngine.h"
#include "SoundFontChoice.h"
#include "SynthHost.h"

namespace horatell::player {

// Builds engines that all share one SynthHost, made by warmUp() and reused by every later
// create(). The one-argument constructor delegates, passing the default ALSA device and the system
// soundfont list. create() calls warmUp() first, so a host that could not be made is tried again
// at the next call. Each engine keeps its own shared_ptr to the host.
FluidSynthEngineFactory::FluidSynthEngineFactory(std::string programFolder)
    : FluidSynthEngineFactory(std::move(programFolder), sound::AlsaPcmSink::defaultDevice(),
                              systemSoundFonts()) {}

FluidSynthEngineFactory::FluidSynthEngineFactory(std::string programFolder,
                                                 sound::PcmSinkFactory output,
                                                 std::vector<std::string> systemFonts)
    : programFolder_(std::move(programFolder)),
      output_(std::move(output)),
      systemFonts_(std::move(systemFonts)) {}

FluidSynthEngineFactory::~FluidSynthEngineFactory() = default;

std::shared_ptr<MediaEngine> FluidSynthEngineFactory::create() {
    warmUp();
    if (!host_) {
        return nullptr;
    }
    return std::make_shared<FluidSynthEngine>(host_);
}

void FluidSynthEngineFactory::warmUp() {
    // Once a host is made, later calls do nothing.
    if (!host_) {
        host_ = SynthHost::create(programFolder_, systemFonts_, output_);
    }
}

}  // namespace horatell::player
