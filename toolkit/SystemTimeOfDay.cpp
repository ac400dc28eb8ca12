// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SystemTimeOfDay.h"

#include <QDate>
#include <QTime>

namespace horatell::toolkit {

double SystemTimeOfDay::secondsSinceMidnight() const {
    // Dividing by 1000.0 keeps the fraction: 13:05:09.250 gives 47109.25.
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

int SystemTimeOfDay::dayOfWeek() const {
    return QDate::currentDate().dayOfWeek();
}

}  // namespace horatell::toolkit
