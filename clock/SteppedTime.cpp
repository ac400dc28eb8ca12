// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SteppedTime.h"

#include <cmath>

namespace horatell::clock {

SteppedTime steppedTimeOf(toolkit::ClockTime time) {
    SteppedTime t;
    t.hour = time.hour % 12;
    t.minute = time.minute;
    t.second = time.second;
    // The hour is stepped while the minute is still whole; for 10:23:45 the hands show 10.333,
    // 23.667 and 45.
    t.hour += (5 * std::floor(t.minute / 5)) / 60;
    t.minute += (10 * std::floor(t.second / 10)) / 60;
    return t;
}

}  // namespace horatell::clock
