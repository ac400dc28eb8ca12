// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SystemMasterVolume.h"

#include <utility>

#include "AlsaMasterVolume.h"
#include "DeadlineMasterVolume.h"
#include "Logging.h"

namespace horatell::volume {

// Takes ownership of the system control; `name` is used only in log lines.
FallbackMasterVolume::FallbackMasterVolume(std::unique_ptr<MasterVolumeControl> system,
                                           std::string name)
    : system_(std::move(system)), name_(std::move(name)) {}

std::optional<StereoLevels> FallbackMasterVolume::levels() {
    if (usingSystem_) {
        // A system answer marks the mixer as answered and keeps its levels, so a later fallBack()
        // can seed memory from them; without an answer, this same call is served from memory.
        if (auto levels = system_->levels()) {
            answered_ = true;
            missingReported_ = false;
            lastSystemLevels_ = levels;
            return levels;
        }
        fallBack();
    }
    return memory_.levels();
}

bool FallbackMasterVolume::setLevels(StereoLevels levels) {
    if (usingSystem_) {
        if (system_->setLevels(levels)) {
            answered_ = true;
            missingReported_ = false;
            // The levels just sent become the last known system levels, since the mixer accepted
            // them.
            lastSystemLevels_ = levels;
            return true;
        }
        fallBack();
    }
    return memory_.setLevels(levels);
}

bool FallbackMasterVolume::switchOn() {
    if (usingSystem_) {
        // switchOn() changes no levels, so lastSystemLevels_ is left as it was.
        if (system_->switchOn()) {
            answered_ = true;
            missingReported_ = false;
            return true;
        }
        fallBack();
    }
    return memory_.switchOn();
}

void FallbackMasterVolume::reconnect() {
    // Only the route is reset. After fallBack() answered_ is false and missingReported_ is true,
    // so a mixer that fails again before answering logs nothing.
    usingSystem_ = true;
}

void FallbackMasterVolume::prepare() {
    if (usingSystem_) {
        // prepare() has no result, so it cannot trigger a fallback.
        system_->prepare();
    }
}

void FallbackMasterVolume::fallBack() {
    usingSystem_ = false;
    // The log and the seeding of memory must run before answered_ is cleared, since both depend on
    // it.
    if (answered_) {
        qCWarning(horatellVolumeLog) << "the mixer on" << name_.c_str()
                                     << "stopped answering - the volume buttons step a level "
                                        "kept in memory until the next song";
        // The head stays where the mixer last stood.
        if (lastSystemLevels_) {
            memory_.setLevels(*lastSystemLevels_);
        }
    } else if (!missingReported_) {
        qCDebug(horatellVolumeLog)
            << "no mixer on" << name_.c_str() << "- the volume buttons step a level kept in memory";
    }
    answered_ = false;
    missingReported_ = true;
}

std::unique_ptr<MasterVolumeControl> openSystemMasterVolume(const std::string& card,
                                                            std::chrono::milliseconds deadline) {
    // The lambda copies `card`, so the factory stays valid after the caller's string is gone.
    auto system = std::make_unique<DeadlineMasterVolume>(
        [card] { return std::make_unique<AlsaMasterVolume>(card); }, deadline);
    return std::make_unique<FallbackMasterVolume>(std::move(system), card);
}

}  // namespace horatell::volume
