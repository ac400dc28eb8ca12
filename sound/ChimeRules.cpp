// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ChimeRules.h"

namespace horatell::sound {

namespace {

// Seconds since midnight, e.g. 13:05:10 gives 46800 + 300 + 10 = 47110.
int secondsOf(toolkit::ClockTime time) {
    return time.hour * 3600 + time.minute * 60 + time.second;
}

}  // namespace

// Strikes only on the exact second of a quarter hour: minute 0 gives 1, 15 gives 2, 30 gives 3 and
// 45 gives 4.
int chimeStrikes(toolkit::ClockTime time) {
    if (time.second != 0 || time.minute % 15 != 0) {
        return 0;
    }
    return time.minute / 15 + 1;
}

QuarterSounds quarterSounds(QuarterAction action, toolkit::ClockTime time) {
    const int strikes = chimeStrikes(time);
    if (strikes == 0) {
        return {};
    }
    // The strike count is zero for Say, and speaking is off only for Strike.
    return {action == QuarterAction::Say ? 0 : strikes, action != QuarterAction::Strike};
}

bool isQuiet(const QuietHours& quiet, toolkit::ClockTime time, int dayOfWeek) {
    if (quiet.weekends &&
        (dayOfWeek == toolkit::TimeOfDay::Saturday || dayOfWeek == toolkit::TimeOfDay::Sunday)) {
        return true;
    }
    const int now = secondsOf(time);
    const int from = secondsOf(quiet.from);
    const int until = secondsOf(quiet.until);
    // A half-open window within one day; when `from` is later than `until`, e.g. 22:00 to 07:00,
    // both 23:00 and 06:00 count as quiet.
    if (from <= until) {
        return from <= now && now < until;  // empty when from == until
    }
    return now >= from || now < until;  // across midnight
}

bool inQuietHours(toolkit::ClockTime time) {
    // A weekday, so the weekend rule never applies and only the default hours decide.
    return isQuiet(QuietHours{}, time, toolkit::TimeOfDay::Wednesday);
}

}  // namespace horatell::sound
