// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AlsaPcmSink.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>

#include "Logging.h"

namespace horatell::sound {

namespace {

// Room for roughly 80 ms: short enough that a stop is heard promptly, long enough
// to ride over a busy moment of the machine.
constexpr unsigned int kLatencyMicroseconds = 80000;
// A write waits for room in slices; a device that takes nothing for this long has failed.
// A sound server may hold a stream for a second or two before it plays (a sink nobody
// listens to does), so the limit is well above that.
constexpr int kWaitSliceMs = 50;
constexpr int kStallMs = 4000;

void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// ALSA reports every failed open on stderr; a machine without a sound device is normal
// for this program, so its messages are switched off once for the process.
void silenceAlsaMessages() {
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(ignoreAlsaMessage); });
}

}  // namespace

AlsaPcmSink::AlsaPcmSink(std::string deviceName) : deviceName_(std::move(deviceName)) {
    silenceAlsaMessages();
}

AlsaPcmSink::~AlsaPcmSink() {
    close();
}

PcmSinkFactory AlsaPcmSink::defaultDevice() {
    return [] { return std::make_unique<AlsaPcmSink>(); };
}

bool AlsaPcmSink::open(int rate, int channels) {
    close();
    if (rate <= 0 || channels <= 0) {
        return false;
    }
    snd_pcm_t* pcm = nullptr;
    // A card another program holds would make a blocking open wait for it; asked without
    // blocking, a busy card fails at once (EBUSY or EAGAIN) and counts as no device.
    const int opened =
        snd_pcm_open(&pcm, deviceName_.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    if (opened < 0) {
        if (opened == -EBUSY || opened == -EAGAIN) {
            qCDebug(horatellSoundLog)
                << "sound device busy, treated as none:" << deviceName_.c_str();
        }
        return false;
    }
    // Writes do not block either: each waits for room with a time limit, so a sound server
    // that stops answering ends the sound instead of holding the thread that plays it.
    // Resampling on: the card need not offer the file's own rate.
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED,
                           static_cast<unsigned int>(channels), static_cast<unsigned int>(rate), 1,
                           kLatencyMicroseconds) < 0) {
        snd_pcm_close(pcm);
        return false;
    }
    pcm_ = pcm;
    channels_ = channels;
    rate_ = rate;
    return true;
}

bool AlsaPcmSink::recover(long error) {
    if (error == -ESTRPIPE) {
        // The machine was suspended: wait (a little) for the card to come back.
        int result = -EAGAIN;
        for (int tries = 0; tries < 100 && (result = snd_pcm_resume(pcm_)) == -EAGAIN; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return result == 0 || snd_pcm_prepare(pcm_) == 0;
    }
    // Underrun (EPIPE), or the stream was drained or dropped before (EBADFD).
    if (error == -EPIPE || error == -EBADFD) {
        return snd_pcm_prepare(pcm_) == 0;
    }
    return error == -EAGAIN || error == -EINTR;
}

bool AlsaPcmSink::write(std::span<const std::int16_t> interleaved) {
    if (pcm_ == nullptr) {
        return false;
    }
    const std::int16_t* next = interleaved.data();
    snd_pcm_uframes_t remaining = interleaved.size() / static_cast<std::size_t>(channels_);
    int failures = 0;
    int waitedMs = 0;
    while (remaining > 0) {
        const snd_pcm_sframes_t written = snd_pcm_writei(pcm_, next, remaining);
        if (written >= 0) {
            next += static_cast<std::size_t>(written) * static_cast<std::size_t>(channels_);
            remaining -= static_cast<snd_pcm_uframes_t>(written);
            failures = 0;
            waitedMs = 0;
        } else if (written == -EAGAIN) {
            // The buffer is full: wait for room, but not for ever.
            if (snd_pcm_wait(pcm_, kWaitSliceMs) == 0 && (waitedMs += kWaitSliceMs) >= kStallMs) {
                qCWarning(horatellSoundLog)
                    << "the sound device stopped taking sound:" << deviceName_.c_str();
                return false;
            }
        } else if (++failures > 8 || !recover(written)) {
            return false;
        }
    }
    return true;
}

void AlsaPcmSink::drain() {
    // ALSA's own drain waits without a limit on a sound server. What the output holds
    // now is heard within its own length: wait that long, and no longer.
    const auto held = static_cast<double>(heldFrames());
    const auto wait = std::min(std::chrono::duration<double>(held / rate_),
                               std::chrono::duration<double>(kLatencyMicroseconds / 1e6 + 1.0));
    std::this_thread::sleep_for(wait);
}

void AlsaPcmSink::discard() {
    if (pcm_ != nullptr) {
        snd_pcm_drop(pcm_);
        snd_pcm_prepare(pcm_);
    }
}

std::size_t AlsaPcmSink::heldFrames() {
    snd_pcm_sframes_t delay = 0;
    if (pcm_ == nullptr || snd_pcm_delay(pcm_, &delay) < 0 || delay < 0) {
        return 0;
    }
    return static_cast<std::size_t>(delay);
}

void AlsaPcmSink::close() {
    if (pcm_ != nullptr) {
        snd_pcm_close(pcm_);
        pcm_ = nullptr;
    }
}

}  // namespace horatell::sound
