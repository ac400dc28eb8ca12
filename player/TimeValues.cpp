// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TimeValues.h"

#include <cstdio>

#include "Rounding.h"

namespace player {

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
    const auto whole = static_cast<std::int32_t>(toolkit::roundHalfEven(seconds));
    // Appended rather than "[" + text, which GCC 12 warns about wrongly at -O3.
    std::string text = "[";
    text += timeValuesText(splitSeconds(whole));
    text += ']';
    return text;
}

}  // namespace player
