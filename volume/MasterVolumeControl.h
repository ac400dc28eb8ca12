// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

#include "StereoLevels.h"

namespace horatell::volume {

// The system's master volume as two levels 0..15. Either call may fail (no mixer, or the
// mixer went away); a failure changes nothing the caller can see.
class MasterVolumeControl {
public:
    virtual ~MasterVolumeControl() = default;
    virtual std::optional<StereoLevels> levels() = 0;
    // Levels outside 0..15 are clamped.
    virtual bool setLevels(StereoLevels levels) = 0;
    // Turns a muted master's sound back on; true when the sound is on afterwards. A
    // master without a mute switch (the in-memory one) has nothing to turn on.
    virtual bool switchOn() { return true; }
    // A new song begins: a master that gave up on the system's mixer after a failure may
    // try it again at its next call. Nothing to do for the others.
    virtual void reconnect() {}
    // Gets ready for the first call ahead of it, without waiting: the system's mixer is
    // opened in the background when the volume is likely to be asked for soon.
    virtual void prepare() {}
};

}  // namespace horatell::volume
