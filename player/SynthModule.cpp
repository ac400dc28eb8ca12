// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SynthModule.h"

#include <dlfcn.h>

#include "Logging.h"
#include "RegularFile.h"

namespace horatell::player {

SynthModuleEngineFactory::SynthModuleEngineFactory(std::string programFolder,
                                                   std::string moduleFileName)
    : programFolder_(std::move(programFolder)),
      modulePath_(programFolder_ + "/" + moduleFileName) {}

// The factory's own code lies in the module, which is never closed: FluidSynth's libraries
// keep threads and handlers of their own that must not lose their code before exit. A
// warm-up under way is waited for: it ends within the time a soundfont takes to read.
SynthModuleEngineFactory::~SynthModuleEngineFactory() {
    finishWarmUp();
}

std::shared_ptr<MediaEngine> SynthModuleEngineFactory::create() {
    // The warm-up does what this would do; waiting for it costs no more than doing it.
    finishWarmUp();
    if (!loadAttempted_) {
        loadAttempted_ = true;
        loadModule();
    }
    return factory_ ? factory_->create() : nullptr;
}

void SynthModuleEngineFactory::warmUp() {
    if (loadAttempted_) {
        return;
    }
    loadAttempted_ = true;
    warmer_ = std::thread([this] {
        loadModule();
        if (factory_) {
            factory_->warmUp();
        }
    });
}

void SynthModuleEngineFactory::finishWarmUp() {
    if (warmer_.joinable()) {
        warmer_.join();
    }
}

// A module that is missing or does not load is a broken installation, not a choice: one
// warning says so, at the first song, and every song is refused from then on.
void SynthModuleEngineFactory::loadModule() {
    if (!toolkit::RegularFile(modulePath_).isOpen()) {
        qCWarning(horatellPlayerLog)
            << "no synthesizer module, songs are refused:" << modulePath_.c_str();
        return;
    }
    // Resolving every symbol now turns a broken installation into one refusal here rather
    // than a crash in the middle of a song.
    void* module = dlopen(modulePath_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        qCWarning(horatellPlayerLog)
            << "the synthesizer module does not load, songs are refused:" << dlerror();
        return;
    }
    auto entry = reinterpret_cast<SynthModuleEntry>(dlsym(module, SynthModuleEntryName));
    if (entry == nullptr) {
        qCWarning(horatellPlayerLog)
            << "the synthesizer module lacks its entry, songs are refused:" << modulePath_.c_str();
        dlclose(module);
        return;
    }
    factory_.reset(entry(programFolder_.c_str()));
    loaded_ = factory_ != nullptr;
}

}  // namespace horatell::player
