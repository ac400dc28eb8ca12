// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "StereoLevels.h"

namespace horatell::volume {

// A mixer's raw volume range (for example 0..87 on a sound card, 0..65536 through a sound
// server) mapped linearly onto the sixteen levels and back. Both ways round to the nearest
// whole number, so every level survives a write and a read-back for any range of 15 steps
// or more.

// round(15 * (raw - min) / (max - min)); raw outside the range counts as its nearest end,
// and an empty range reads as level 0.
inline std::int16_t levelFromRaw(long raw, long min, long max) {
    if (max <= min) {
        return 0;
    }
    const long inside = std::clamp(raw, min, max);
    const double fraction = static_cast<double>(inside - min) / static_cast<double>(max - min);
    return static_cast<std::int16_t>(std::lround(StereoLevels::MaxLevel * fraction));
}

// min + round(level * (max - min) / 15), the level clamped to 0..15 first.
inline long rawFromLevel(std::int16_t level, long min, long max) {
    if (max <= min) {
        return min;
    }
    const int inside = std::clamp<int>(level, 0, StereoLevels::MaxLevel);
    const double span = static_cast<double>(max - min);
    return min + std::lround(inside * span / StereoLevels::MaxLevel);
}

}  // namespace horatell::volume
