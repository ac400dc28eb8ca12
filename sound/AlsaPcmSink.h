// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include "PcmSink.h"

struct _snd_pcm;

namespace horatell::sound {

// Plays through an ALSA PCM, "default" unless told otherwise: that reaches PipeWire,
// PulseAudio (through the ALSA plugins) or the bare card. The buffer is kept short so
// that stopping is heard at once.
class AlsaPcmSink : public PcmSink {
public:
    explicit AlsaPcmSink(std::string deviceName = "default");
    ~AlsaPcmSink() override;
    AlsaPcmSink(const AlsaPcmSink&) = delete;
    AlsaPcmSink& operator=(const AlsaPcmSink&) = delete;

    bool open(int rate, int channels) override;
    bool write(std::span<const std::int16_t> interleaved) override;
    void drain() override;
    void discard() override;
    std::size_t heldFrames() override;
    void close() override;

    // A factory for the default device.
    static PcmSinkFactory defaultDevice();

private:
    bool recover(long error);

    std::string deviceName_;
    _snd_pcm* pcm_ = nullptr;
    int channels_ = 0;
    int rate_ = 0;
};

}  // namespace horatell::sound
