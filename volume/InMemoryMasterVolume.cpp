// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "InMemoryMasterVolume.h"

#include <algorithm>

namespace horatell::volume {

// Each channel is clamped to 0..15 and stored, so 20/-1 becomes 15/0; the call cannot fail and
// always returns true.
bool InMemoryMasterVolume::setLevels(StereoLevels levels) {
    levels_.left = std::clamp<std::int16_t>(levels.left, 0, StereoLevels::MaxLevel);
    levels_.right = std::clamp<std::int16_t>(levels.right, 0, StereoLevels::MaxLevel);
    return true;
}

}  // namespace horatell::volume
