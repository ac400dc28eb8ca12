// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TimeOfDay.h"

namespace horatell::toolkit {

// The local time of day from the system clock.
class SystemTimeOfDay : public TimeOfDay {
public:
    double secondsSinceMidnight() const override;
    int dayOfWeek() const override;
};

}  // namespace horatell::toolkit
