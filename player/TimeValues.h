// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <limits>
#include <string>

namespace horatell::player {

// Hours, minutes and seconds of a whole number of seconds.
struct TimeValues {
    std::int32_t hours = 0;
    std::int32_t minutes = 0;
    std::int32_t seconds = 0;
};

// The longest time the player's texts can show: they hold whole seconds in 32 bits, some
// 68 years ("596523:14:07"). The reader refuses a song that lasts longer.
inline constexpr std::int32_t kLongestShownSeconds = std::numeric_limits<std::int32_t>::max();

// A time in whole seconds, rounded half to even and held to 0..kLongestShownSeconds (0 for
// not a number): beyond the range a plain conversion would wrap, and a text show nonsense.
std::int32_t shownSeconds(double seconds);

TimeValues splitSeconds(std::int32_t seconds);

// "mm:ss", or "hh:mm:ss" from the first hour on; at least two digits each.
std::string timeValuesText(const TimeValues& values);

// A song's length as shown beside its title: the seconds rounded half to even, as
// "[mm:ss]" or "[hh:mm:ss]".
std::string durationText(double seconds);

}  // namespace horatell::player
