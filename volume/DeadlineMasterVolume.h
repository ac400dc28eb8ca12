// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "MasterVolumeControl.h"

namespace horatell::volume {

// A master volume whose calls run on a thread of its own, each waited for at most a
// deadline. The system's mixer goes through the sound server, and a server that stops
// answering holds whoever asks it: this way it holds that thread, never the window. A
// call that misses its deadline fails, and so does every call while the thread is still
// held; once the server answers, calls go through again.
class DeadlineMasterVolume : public MasterVolumeControl {
public:
    using Opener = std::function<std::unique_ptr<MasterVolumeControl>()>;

    // `open` runs on the thread, at the first call.
    DeadlineMasterVolume(Opener open, std::chrono::milliseconds deadline);
    ~DeadlineMasterVolume() override;
    DeadlineMasterVolume(const DeadlineMasterVolume&) = delete;
    DeadlineMasterVolume& operator=(const DeadlineMasterVolume&) = delete;

    std::optional<StereoLevels> levels() override;
    bool setLevels(StereoLevels levels) override;
    bool switchOn() override;
    // Opens the mixer on the thread and lets it get ready, once, and returns at once.
    void prepare() override;

private:
    struct Shared;
    // Runs `call` on the thread; false when it did not end within the deadline or the
    // thread was still held by an earlier call.
    bool run(std::function<void(MasterVolumeControl&)> call);

    std::shared_ptr<Shared> shared_;
    std::chrono::milliseconds deadline_;
    bool prepared_ = false;
};

}  // namespace horatell::volume
