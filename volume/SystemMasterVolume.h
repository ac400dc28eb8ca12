// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "InMemoryMasterVolume.h"
#include "MasterVolumeControl.h"

namespace horatell::volume {

// The system's mixer while it answers, levels kept in memory while it does not (the
// buttons and the head work, the sound stays as it is). Whenever the mixer fails, at its
// first use or later (the sound server ends while a song plays), the call goes to the
// levels in memory instead, which take over where the mixer last stood; from then on
// every call stays there until reconnect(), at the start of the next song, lets the next
// call try the mixer again. A mixer that fails after it had answered says so in one
// warning; one that does not answer at all is an expected fallback, one debug line.
class FallbackMasterVolume : public MasterVolumeControl {
public:
    // `name` says which mixer, in the log.
    FallbackMasterVolume(std::unique_ptr<MasterVolumeControl> system, std::string name);

    std::optional<StereoLevels> levels() override;
    bool setLevels(StereoLevels levels) override;
    bool switchOn() override;
    void reconnect() override;
    void prepare() override;

    // The system's mixer takes the calls (or will try to at the next one).
    bool usingSystem() const { return usingSystem_; }

private:
    void fallBack();

    std::unique_ptr<MasterVolumeControl> system_;
    std::string name_;
    InMemoryMasterVolume memory_;
    bool usingSystem_ = true;
    // The mixer has answered since it was last tried again: its failure is news.
    bool answered_ = false;
    bool missingReported_ = false;
    std::optional<StereoLevels> lastSystemLevels_;
};

// The master volume the program steps: the ALSA mixer of the card, asked on a thread of
// its own and waited for at most `deadline` (DeadlineMasterVolume: a sound server that
// stops answering holds that thread, never the caller), with levels in memory where it
// fails or misses the deadline (FallbackMasterVolume).
std::unique_ptr<MasterVolumeControl> openSystemMasterVolume(
    const std::string& card = "default",
    std::chrono::milliseconds deadline = std::chrono::milliseconds(100));

}  // namespace horatell::volume
