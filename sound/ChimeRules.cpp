// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ChimeRules.h"

#include <array>
#include <utility>

namespace sound {

int chimeStrikes(std::string_view timeText) {
    static constexpr std::array<std::pair<std::string_view, int>, 4> strikes{{
        {"00:00", 1},
        {"15:00", 2},
        {"30:00", 3},
        {"45:00", 4},
    }};
    if (timeText.size() < 5) {
        return 0;
    }
    const std::string_view minutesAndSeconds = timeText.substr(timeText.size() - 5);
    for (const auto& [text, count] : strikes) {
        if (minutesAndSeconds == text) {
            return count;
        }
    }
    return 0;
}

bool inQuietHours(std::string_view timeText) {
    if (timeText.size() < 2) {
        return false;
    }
    const int hour = (timeText[0] - '0') * 10 + (timeText[1] - '0');
    return hour >= 22 || hour < 7;
}

}  // namespace sound
