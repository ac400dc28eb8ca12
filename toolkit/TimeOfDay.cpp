// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TimeOfDay.h"

#include <cmath>
#include <cstdio>

namespace horatell::toolkit {

ClockTime clockTimeOf(double secondsSinceMidnight) {
    // Floor, not truncation, so -0.5 becomes -1 rather than 0.
    long whole = static_cast<long>(std::floor(secondsSinceMidnight));
    // The % result keeps the dividend's sign, so 86400 is added before the second %: -1 becomes
    // 86399, which is 23:59:59.
    whole = ((whole % 86400) + 86400) % 86400;
    return {static_cast<int>(whole / 3600), static_cast<int>((whole / 60) % 60),
            static_cast<int>(whole % 60)};
}

std::string timeTextOf(ClockTime time) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.hour, time.minute, time.second);
    return text;
}

void SettableTimeOfDay::set(double seconds) {
    // fmod keeps the sign of seconds, so a negative remainder is shifted up: -60 becomes 86340.
    double wrapped = std::fmod(seconds, 86400.0);
    if (wrapped < 0) {
        wrapped += 86400.0;
    }
    seconds_.store(wrapped);
}

}  // namespace horatell::toolkit
