// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace horatell::sound {

// Where the players put their sound: 16-bit interleaved frames at a fixed rate, written
// at the pace the listener hears them. One thread uses a sink at a time.
class PcmSink {
public:
    virtual ~PcmSink() = default;
    // Prepares the output; false when it cannot be had (no device).
    virtual bool open(int rate, int channels) = 0;
    // Queues whole frames, blocking while the output is full; false once the output has
    // failed for good.
    virtual bool write(std::span<const std::int16_t> interleaved) = 0;
    // Waits until everything written has been heard.
    virtual void drain() = 0;
    // Throws away what has not been heard yet; the output stays open for more.
    virtual void discard() = 0;
    // Frames written but not yet heard.
    virtual std::size_t heldFrames() = 0;
    virtual void close() = 0;
};

// Makes a fresh, unopened sink; the players ask for one each time they start.
using PcmSinkFactory = std::function<std::unique_ptr<PcmSink>()>;

}  // namespace horatell::sound
