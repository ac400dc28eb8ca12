// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AlsaWavePlayer.h"

#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

#include "AlsaPcmSink.h"
#include "Logging.h"
#include "RegularFile.h"

namespace horatell::sound {

namespace {

constexpr sf_count_t kFramesPerBlock = 2048;
// Beyond these a file is taken as corrupt rather than as something to send to a card.
constexpr int kMostChannels = 8;
constexpr int kHighestRate = 384000;
// No sound holds the clock longer than this; the program's own last at most 2 s.
constexpr sf_count_t kLongestSoundSeconds = 5;
// A sound server may report a long delay; the clock waits no longer than this for it.
constexpr std::int64_t kLongestDrainMicroseconds = 2000000;

struct SoundFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SoundFile = std::unique_ptr<SNDFILE, SoundFileCloser>;

std::int16_t toSample(float value) {
    // A corrupt float file may hold NaN or values far out of range.
    if (!(value > -1.0f)) {
        return value == value ? -32767 : 0;
    }
    if (value >= 1.0f) {
        return 32767;
    }
    return static_cast<std::int16_t>(std::lrint(value * 32767.0f));
}

bool holdsFloats(const SF_INFO& info) {
    const int encoding = info.format & SF_FORMAT_SUBMASK;
    return encoding == SF_FORMAT_FLOAT || encoding == SF_FORMAT_DOUBLE;
}

// Reads the next block as 16-bit frames into `frames`, at `gain` of their loudness; empty
// at the end of what decodes. Integer formats come through libsndfile's own conversion,
// exact for 16-bit files at full gain; float formats are read as float into `decoded` and
// scaled here, because libsndfile would pass their -1..1 values on unscaled.
std::span<const std::int16_t> readBlock(SNDFILE* file, int channels, float gain,
                                        std::vector<float>& decoded,
                                        std::vector<std::int16_t>& frames) {
    const bool floats = !decoded.empty();
    const sf_count_t count = floats ? sf_readf_float(file, decoded.data(), kFramesPerBlock)
                                    : sf_readf_short(file, frames.data(), kFramesPerBlock);
    if (count <= 0) {
        return {};
    }
    const auto samples = static_cast<std::size_t>(count) * static_cast<std::size_t>(channels);
    if (floats) {
        for (std::size_t i = 0; i < samples; ++i) {
            frames[i] = toSample(decoded[i]);
        }
    }
    // Scaled as heard at full loudness, so a clipped recording stays in shape.
    if (gain < 1.0f) {
        for (std::size_t i = 0; i < samples; ++i) {
            frames[i] = static_cast<std::int16_t>(std::lrint(frames[i] * gain));
        }
    }
    return {frames.data(), samples};
}

}  // namespace

AlsaWavePlayer::AlsaWavePlayer() : AlsaWavePlayer(AlsaPcmSink::defaultDevice()) {}

AlsaWavePlayer::AlsaWavePlayer(PcmSinkFactory output) : output_(std::move(output)) {}

void AlsaWavePlayer::play(const std::string& path, const std::atomic<bool>& stop) {
    toolkit::RegularFile source(path);
    if (!source.isOpen()) {
        qCDebug(horatellSoundLog) << "not played, missing or not a regular file:" << path.c_str();
        return;
    }
    SF_INFO info{};
    // libsndfile reads the descriptor that was checked, and closes it.
    SoundFile file(sf_open_fd(source.release(), SFM_READ, &info, SF_TRUE));
    if (!file || info.channels <= 0 || info.channels > kMostChannels || info.samplerate <= 0 ||
        info.samplerate > kHighestRate) {
        qCDebug(horatellSoundLog) << "not played, does not decode as sound:" << path.c_str();
        return;
    }
    const auto blockSamples = static_cast<std::size_t>(kFramesPerBlock * info.channels);
    std::vector<std::int16_t> frames(blockSamples);
    std::vector<float> decoded(holdsFloats(info) ? blockSamples : 0);
    std::span<const std::int16_t> block =
        readBlock(file.get(), info.channels, gain(), decoded, frames);
    if (block.empty()) {
        qCDebug(horatellSoundLog) << "not played, holds no sound:" << path.c_str();
        return;  // leave the device alone
    }
    std::unique_ptr<PcmSink> sink = output_ ? output_() : nullptr;
    if (!sink || !sink->open(info.samplerate, info.channels)) {
        qCDebug(horatellSoundLog) << "no sound device: not heard:" << path.c_str();
        return;
    }
    const auto channels = static_cast<std::size_t>(info.channels);
    auto framesLeft = static_cast<std::size_t>(kLongestSoundSeconds * info.samplerate);
    bool writing = true;
    while (!block.empty() && writing && framesLeft > 0 && !stop) {
        block = block.first(std::min(block.size(), framesLeft * channels));
        framesLeft -= block.size() / channels;
        writing = sink->write(block);
        block = readBlock(file.get(), info.channels, gain(), decoded, frames);
    }
    if (framesLeft == 0 && !block.empty()) {
        qCDebug(horatellSoundLog) << "played the first" << kLongestSoundSeconds
                                  << "seconds only:" << path.c_str();
    }
    if (writing && !stop) {
        // Played out: what the output still holds is heard within its own length. The
        // wait is the thread's own, so a stop ends it too.
        const auto heardBy = std::chrono::steady_clock::now() +
                             std::chrono::microseconds(std::min<std::int64_t>(
                                 std::int64_t(sink->heldFrames()) * 1000000 / info.samplerate,
                                 kLongestDrainMicroseconds));
        while (!stop && std::chrono::steady_clock::now() < heardBy) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // Closing drops whatever is still unheard (a sound cut short).
    sink->close();
}

}  // namespace horatell::sound
