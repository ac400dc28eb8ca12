// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SteppedTime.h"

#include <cmath>

namespace horatell::clock {

namespace {

double twoDigits(std::string_view text, std::size_t at) {
    return (text[at] - '0') * 10.0 + (text[at + 1] - '0');
}

}  // namespace

SteppedTime steppedTimeOf(std::string_view timeText) {
    SteppedTime t;
    t.hour = std::fmod(twoDigits(timeText, 0), 12.0);
    t.minute = twoDigits(timeText, 3);
    t.second = twoDigits(timeText, 6);
    t.hour += (5 * std::floor(t.minute / 5)) / 60;
    t.minute += (10 * std::floor(t.second / 10)) / 60;
    return t;
}

}  // namespace horatell::clock
