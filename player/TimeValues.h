// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>

namespace player {

// Hours, minutes and seconds of a whole number of seconds.
struct TimeValues {
    std::int32_t hours = 0;
    std::int32_t minutes = 0;
    std::int32_t seconds = 0;
};

TimeValues splitSeconds(std::int32_t seconds);

// "mm:ss", or "hh:mm:ss" from the first hour on; at least two digits each.
std::string timeValuesText(const TimeValues& values);

// A song's length as shown beside its title: the seconds rounded half to even, as
// "[mm:ss]" or "[hh:mm:ss]".
std::string durationText(double seconds);

}  // namespace player
