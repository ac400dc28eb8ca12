// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TimeOfDay.h"

#include <cmath>
#include <cstdio>

namespace toolkit {

std::string TimeOfDay::timeText() const {
    return timeTextOf(secondsSinceMidnight());
}

std::string timeTextOf(double secondsSinceMidnight) {
    long whole = static_cast<long>(std::floor(secondsSinceMidnight));
    whole = ((whole % 86400) + 86400) % 86400;
    char text[16];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", whole / 3600, (whole / 60) % 60,
                  whole % 60);
    return text;
}

void SettableTimeOfDay::set(double seconds) {
    seconds_ = std::fmod(seconds, 86400.0);
    if (seconds_ < 0) {
        seconds_ += 86400.0;
    }
}

}  // namespace toolkit
