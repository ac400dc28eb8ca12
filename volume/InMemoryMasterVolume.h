// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "MasterVolumeControl.h"

namespace horatell::volume {

// The master volume where no system mixer answers: the two levels live in memory only, so
// the buttons and the head still behave as with a mixer, but the sound does not change.
// It starts at 12/12 (register 0xCC): a level a little below full, as a desktop's master
// usually stands, which puts the head well inside the scale so that both buttons visibly
// move it from the first click.
class InMemoryMasterVolume : public MasterVolumeControl {
public:
    static constexpr StereoLevels StartLevels{12, 12};

    std::optional<StereoLevels> levels() override { return levels_; }
    bool setLevels(StereoLevels levels) override;

private:
    StereoLevels levels_ = StartLevels;
};

}  // namespace horatell::volume
