// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TimeOfDay.h"

namespace horatell::sound {

// How many times the chime strikes at a time of day: once at the full hour, twice at a
// quarter past, three times at half past, four times at a quarter to; otherwise not at
// all. The hour itself is not counted out.
int chimeStrikes(toolkit::ClockTime time);

// What the clock does at each quarter: strike the chime, say the time, or both, the
// strikes first.
enum class QuarterAction { Strike, Say, Both };

// What sounds at a time of day for that choice; nothing between the quarters.
struct QuarterSounds {
    int strikes = 0;
    bool announce = false;

    friend bool operator==(const QuarterSounds&, const QuarterSounds&) = default;
};
QuarterSounds quarterSounds(QuarterAction action, toolkit::ClockTime time);

// The user's quiet hours: a nightly window from `from` up to `until` (which may run
// across midnight; `until` itself sounds again), and, if `weekends`, Saturday and Sunday
// all day as well. from == until gives no nightly window at all (the weekends stand on
// their own). Whole minutes.
struct QuietHours {
    toolkit::ClockTime from{22, 0, 0};
    toolkit::ClockTime until{7, 0, 0};
    bool weekends = false;

    friend bool operator==(const QuietHours&, const QuietHours&) = default;
};

// Whether a time on a day of the week (1 = Monday .. 7 = Sunday) falls in the quiet hours.
bool isQuiet(const QuietHours& quiet, toolkit::ClockTime time, int dayOfWeek);

// Whether a time of day falls in the default quiet night hours, 22:00 up to 07:00.
bool inQuietHours(toolkit::ClockTime time);

}  // namespace horatell::sound
