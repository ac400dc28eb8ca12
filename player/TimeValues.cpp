// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TimeValues.h"

#include <cmath>
#include <cstdio>

#include "Rounding.h"

namespace horatell::player {

std::int32_t shownSeconds(double seconds) {
    if (std::isnan(seconds) || seconds <= 0) return 0;
    if (seconds >= kLongestShownSeconds) return kLongestShownSeconds;
    return static_cast<std::int32_t>(toolkit::roundHalfEven(seconds));
}

TimeValues splitSeconds(std::int32_t seconds) {
    // Whole-number division; the remainder takes the dividend's sign.
    return {seconds / 3600, (seconds / 60) % 60, seconds % 60};
}

std::string timeValuesText(const TimeValues& values) {
    char text[48];
    if (values.hours > 0) {
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", values.hours, values.minutes,
                      values.seconds);
    } else {
        std::snprintf(text, sizeof text, "%02d:%02d", values.minutes, values.seconds);
    }
    return text;
}

std::string durationText(double seconds) {
    const std::int32_t whole = shownSeconds(seconds);
    // Appended rather than "[" + text, which GCC 12 warns about wrongly at -O3.
    std::string text = "[";
    text += timeValuesText(splitSeconds(whole));
    text += ']';
    return text;
}

}  // namespace horatell::player
