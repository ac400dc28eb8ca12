// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "PcmSink.h"
#include "WavePlayer.h"

namespace horatell::sound {

// Plays a recording through a PCM output: libsndfile reads the format from the file's
// content (the program's recordings carry names such as CHIMES.MID or S_00.QVE), the
// frames go out as 16-bit at the file's own rate and channel count, and play() returns
// once the output has played them all. Whatever cannot be decoded, or a missing
// device, gives silence and an immediate return. Once `stop` is set the sound ends within
// a block, and what was not yet heard is dropped.
class AlsaWavePlayer : public WavePlayer {
public:
    // Through the default ALSA device.
    AlsaWavePlayer();
    // Through the outputs the factory makes, one for each sound.
    explicit AlsaWavePlayer(PcmSinkFactory output);

    void play(const std::string& path, const std::atomic<bool>& stop) override;

private:
    PcmSinkFactory output_;
};

}  // namespace horatell::sound
