// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AlsaMasterVolume.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "LevelScaling.h"

namespace horatell::volume {

namespace {

// ALSA prints its errors to stderr unless told otherwise; a missing sound server is an
// expected situation here, reported through return values.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

bool hasPlaybackVolume(snd_mixer_elem_t* element) {
    return snd_mixer_selem_is_active(element) && snd_mixer_selem_has_playback_volume(element);
}

// Walks the elements in the mixer's order and returns the one named "Master" as soon as it is met.
// Until then it remembers the first element that passed the filter, so without a "Master" that
// first one wins, and null comes back when no element has an active playback volume.
snd_mixer_elem_t* masterElement(snd_mixer_t* handle) {
    snd_mixer_elem_t* first = nullptr;
    for (auto* element = snd_mixer_first_elem(handle); element;
         element = snd_mixer_elem_next(element)) {
        if (!hasPlaybackVolume(element)) {
            continue;
        }
        if (std::string_view(snd_mixer_selem_get_name(element)) == "Master") {
            return element;
        }
        if (!first) {
            first = element;
        }
    }
    return first;
}

}  // namespace

// One opened mixer and its chosen element; closing it frees both.
class AlsaMasterVolume::Mixer {
public:
    // Each step must succeed in turn: open, attach the card, register the simple-element layer,
    // load the elements. Any failure returns null.
    static std::unique_ptr<Mixer> open(const std::string& card) {
        // Installed before any ALSA call so that failures while opening stay silent too.
        snd_lib_error_set_handler(ignoreAlsaError);
        snd_mixer_t* handle = nullptr;
        if (snd_mixer_open(&handle, 0) < 0) {
            return nullptr;
        }
        // Owned from here on, so every early return below closes the handle through the
        // destructor.
        auto mixer = std::unique_ptr<Mixer>(new Mixer(handle));
        if (snd_mixer_attach(handle, card.c_str()) < 0 ||
            snd_mixer_selem_register(handle, nullptr, nullptr) < 0 || snd_mixer_load(handle) < 0) {
            return nullptr;
        }
        mixer->element_ = masterElement(handle);
        if (!mixer->element_) {
            return nullptr;
        }
        // The raw range is read once and kept; channelLevel and setChannel scale every value
        // against it.
        snd_mixer_selem_get_playback_volume_range(mixer->element_, &mixer->min_, &mixer->max_);
        // Also treated as mono when there is no front-right channel, so the right level is then
        // never read or written on its own.
        mixer->mono_ =
            snd_mixer_selem_is_playback_mono(mixer->element_) ||
            !snd_mixer_selem_has_playback_channel(mixer->element_, SND_MIXER_SCHN_FRONT_RIGHT);
        return mixer;
    }

    ~Mixer() { snd_mixer_close(handle_); }
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    std::optional<StereoLevels> levels() {
        // The element keeps the values it last saw; pending events bring in changes made
        // elsewhere (the desktop's volume control). An error here means the mixer is gone.
        if (snd_mixer_handle_events(handle_) < 0) {
            return std::nullopt;
        }
        const auto left = channelLevel(SND_MIXER_SCHN_FRONT_LEFT);
        const auto right = mono_ ? left : channelLevel(SND_MIXER_SCHN_FRONT_RIGHT);
        if (!left || !right) {
            return std::nullopt;
        }
        return StereoLevels{*left, *right};
    }

    bool setLevels(StereoLevels levels) {
        if (snd_mixer_handle_events(handle_) < 0) {
            return false;
        }
        if (mono_) {
            // Both levels go to the one channel as the louder: levels 9/12 write level 12.
            return setChannel(SND_MIXER_SCHN_MONO, std::max(levels.left, levels.right));
        }
        // Left is written first; if it fails, right is not attempted and false comes back.
        return setChannel(SND_MIXER_SCHN_FRONT_LEFT, levels.left) &&
               setChannel(SND_MIXER_SCHN_FRONT_RIGHT, levels.right);
    }

    bool switchOn() {
        if (snd_mixer_handle_events(handle_) < 0) {
            return false;
        }
        // An element without a switch cannot be muted here, so its sound is on.
        if (!snd_mixer_selem_has_playback_switch(element_)) {
            return true;
        }
        return snd_mixer_selem_set_playback_switch_all(element_, 1) >= 0;
    }

private:
    explicit Mixer(snd_mixer_t* handle) : handle_(handle) {}

    std::optional<std::int16_t> channelLevel(snd_mixer_selem_channel_id_t channel) {
        long raw = 0;
        if (snd_mixer_selem_get_playback_volume(element_, channel, &raw) < 0) {
            return std::nullopt;
        }
        // With a range of 0..87, raw 44 gives round(15 * 44 / 87) = round(7.59) = level 8.
        return levelFromRaw(raw, min_, max_);
    }

    bool setChannel(snd_mixer_selem_channel_id_t channel, std::int16_t level) {
        // Level 8 on a range of 0..87 writes round(8 * 87 / 15) = round(46.4) = 46, which reads
        // back as level 8.
        return snd_mixer_selem_set_playback_volume(element_, channel,
                                                   rawFromLevel(level, min_, max_)) >= 0;
    }

    snd_mixer_t* handle_;
    snd_mixer_elem_t* element_ = nullptr;
    long min_ = 0;
    long max_ = 0;
    bool mono_ = false;
};

AlsaMasterVolume::AlsaMasterVolume(std::string card) : card_(std::move(card)) {}

AlsaMasterVolume::~AlsaMasterVolume() = default;

bool AlsaMasterVolume::open() {
    // A null mixer_ means never opened or closed after a failure; either way it is opened again
    // here.
    if (!mixer_) {
        mixer_ = Mixer::open(card_);
    }
    return mixer_ != nullptr;
}

std::optional<StereoLevels> AlsaMasterVolume::levels() {
    if (!open()) {
        return std::nullopt;
    }
    auto levels = mixer_->levels();
    if (!levels) {
        // Dropping the mixer closes the ALSA handle; the next call through open() starts afresh.
        mixer_.reset();
    }
    return levels;
}

bool AlsaMasterVolume::setLevels(StereoLevels levels) {
    if (!open()) {
        return false;
    }
    const bool written = mixer_->setLevels(levels);
    if (!written) {
        mixer_.reset();
    }
    return written;
}

bool AlsaMasterVolume::switchOn() {
    if (!open()) {
        return false;
    }
    const bool on = mixer_->switchOn();
    if (!on) {
        mixer_.reset();
    }
    return on;
}

}  // namespace horatell::volume
