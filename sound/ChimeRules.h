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

// Whether a time of day falls in the quiet night hours, 22:00 up to 07:00.
bool inQuietHours(toolkit::ClockTime time);

}  // namespace horatell::sound
