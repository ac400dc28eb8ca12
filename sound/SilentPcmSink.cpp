// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SilentPcmSink.h"

#include <thread>

namespace horatell::sound {

SilentPcmSink::SilentPcmSink(std::chrono::milliseconds buffer) : buffer_(buffer) {}

PcmSinkFactory SilentPcmSink::factory() {
    return [] { return std::make_unique<SilentPcmSink>(); };
}

bool SilentPcmSink::open(int rate, int channels) {
    // A zero or negative rate or channel count is refused before anything is stored.
    if (rate <= 0 || channels <= 0) {
        return false;
    }
    rate_ = rate;
    channels_ = channels;
    restartAt(Clock::now());
    return true;
}

// The anchor plus frames divided by rate: 4410 frames at 44100 Hz is 0.1 s after the anchor.
SilentPcmSink::Clock::time_point SilentPcmSink::heardBy() const {
    return anchor_ + std::chrono::duration_cast<Clock::duration>(
                         std::chrono::duration<double>(double(framesSinceAnchor_) / rate_));
}

void SilentPcmSink::restartAt(Clock::time_point when) {
    anchor_ = when;
    framesSinceAnchor_ = 0;
}

bool SilentPcmSink::write(std::span<const std::int16_t> interleaved) {
    // A rate of 0 means never opened, or closed.
    if (rate_ <= 0) {
        return false;
    }
    const auto now = Clock::now();
    // Like a card that ran dry, playing starts again from now.
    if (heardBy() < now) {
        restartAt(now);
    }
    // Samples are interleaved, so 2048 stereo samples count as 1024 frames.
    framesSinceAnchor_ += std::int64_t(interleaved.size()) / channels_;
    // The sleep lasts until only `buffer_` (50 ms by default) is left unheard, keeping the writer
    // that far ahead.
    std::this_thread::sleep_until(heardBy() - buffer_);
    return true;
}

void SilentPcmSink::drain() {
    if (rate_ > 0) {
        std::this_thread::sleep_until(heardBy());
    }
}

void SilentPcmSink::discard() {
    if (rate_ > 0) {
        // Moving the anchor to now makes every written frame count as heard.
        restartAt(Clock::now());
    }
}

std::size_t SilentPcmSink::heldFrames() {
    if (rate_ <= 0) {
        return 0;
    }
    // The time still ahead times the rate: 0.02 s at 48000 Hz holds 960 frames.
    const std::chrono::duration<double> ahead = heardBy() - Clock::now();
    return ahead.count() > 0 ? std::size_t(ahead.count() * rate_) : 0;
}

void SilentPcmSink::close() {
    // With rate 0, write() fails and the other calls do nothing until open() succeeds again.
    rate_ = 0;
}

}  // namespace horatell::sound
