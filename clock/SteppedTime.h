// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TimeOfDay.h"

namespace horatell::clock {

// Hour, minute and second of a time of day as the hands show them: the hour on a
// twelve-hour dial stepped to five-minute positions, the minute stepped to ten-second
// positions, the second whole.
struct SteppedTime {
    double hour = 0;
    double minute = 0;
    double second = 0;
};

SteppedTime steppedTimeOf(toolkit::ClockTime time);

}  // namespace horatell::clock
