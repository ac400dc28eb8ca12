// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <string>

namespace horatell::sound {

// Plays one wave file by full path and returns once it has been heard to its end, so that
// successive sounds never overlap, or soon after `stop` is set, dropping what was not
// heard. The format is read from the file's content. A file that cannot be played, or a
// machine without a sound device, gives silence. Runs on the sound thread, never on the
// window's.
class WavePlayer {
public:
    virtual ~WavePlayer() = default;
    virtual void play(const std::string& path, const std::atomic<bool>& stop) = 0;

    // The clock's own loudness, 0 (silent) to 1 (as recorded), applied to the samples
    // from the next block on. Set from the window's thread while the sound thread plays.
    void setGain(float gain) { gain_.store(gain < 0.0f ? 0.0f : gain > 1.0f ? 1.0f : gain); }
    float gain() const { return gain_.load(); }

private:
    std::atomic<float> gain_ = 1.0f;
};

}  // namespace horatell::sound
