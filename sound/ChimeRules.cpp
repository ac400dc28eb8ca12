// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ChimeRules.h"

namespace horatell::sound {

int chimeStrikes(toolkit::ClockTime time) {
    if (time.second != 0 || time.minute % 15 != 0) {
        return 0;
    }
    return time.minute / 15 + 1;
}

bool inQuietHours(toolkit::ClockTime time) {
    return time.hour >= 22 || time.hour < 7;
}

}  // namespace horatell::sound
