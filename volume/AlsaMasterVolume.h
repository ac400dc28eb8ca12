// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <string>

#include "MasterVolumeControl.h"

namespace horatell::volume {

// The master volume of an ALSA mixer (by default the "default" card, which reaches
// PipeWire or PulseAudio through libasound2-plugins). It uses the playback element
// "Master", else the first element with a playback volume. Left is the front-left
// channel and right the front-right one, each scaled linearly between the element's
// range and 0..15; a mono element gives both levels the same value and takes the louder
// of the two when set. Other channels of a surround element are left alone. Switching on
// sets every channel's playback switch of the element, where it has one.
//
// The mixer is opened when first needed. When it cannot be opened, or goes away while in
// use, the call fails and the mixer is closed; the next call tries to open it again.
class AlsaMasterVolume : public MasterVolumeControl {
public:
    explicit AlsaMasterVolume(std::string card = "default");
    ~AlsaMasterVolume() override;
    AlsaMasterVolume(const AlsaMasterVolume&) = delete;
    AlsaMasterVolume& operator=(const AlsaMasterVolume&) = delete;

    // Opens the mixer unless it is open; true when it is.
    bool open();

    std::optional<StereoLevels> levels() override;
    bool setLevels(StereoLevels levels) override;
    bool switchOn() override;
    void prepare() override { open(); }

private:
    class Mixer;
    std::string card_;
    std::unique_ptr<Mixer> mixer_;
};

}  // namespace horatell::volume
