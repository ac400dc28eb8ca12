// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <cstdint>

#include "PcmSink.h"

namespace horatell::sound {

// Stands in for a sound device where there is none: it swallows frames at the pace a
// card would play them, holding a short buffer ahead, so that whatever feeds it keeps
// real time (a song still takes its length and still ends).
class SilentPcmSink : public PcmSink {
public:
    explicit SilentPcmSink(std::chrono::milliseconds buffer = std::chrono::milliseconds(50));

    bool open(int rate, int channels) override;
    bool write(std::span<const std::int16_t> interleaved) override;
    void drain() override;
    void discard() override;
    std::size_t heldFrames() override;
    void close() override;

    static PcmSinkFactory factory();

private:
    using Clock = std::chrono::steady_clock;
    // When the last frame written will have been heard.
    Clock::time_point heardBy() const;
    void restartAt(Clock::time_point when);

    std::chrono::milliseconds buffer_;
    int rate_ = 0;
    int channels_ = 0;
    // Frames counted from an anchor keep the pace free of rounding drift.
    Clock::time_point anchor_;
    std::int64_t framesSinceAnchor_ = 0;
};

}  // namespace horatell::sound
