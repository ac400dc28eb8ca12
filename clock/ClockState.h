// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

#include "TimeOfDay.h"

namespace horatell::clock {

// The analog clock's state: its geometry (fixed from the first tick on), the two times
// whose hands are compared, and the stepped values of the current one.
struct ClockState {
    bool geometryReady = false;
    toolkit::ClockTime current;
    toolkit::ClockTime previous;  // the time whose hands are on the face
    double centreX = 0;
    double centreY = 0;
    double dialRadiusX = 0;
    double dialAspect = 0;
    double dialRadiusY = 0;
    double hourRadiusX = 0, hourRadiusY = 0;
    double minuteRadiusX = 0, minuteRadiusY = 0;
    double secondRadiusX = 0, secondRadiusY = 0;
    double hourValue = 0;
    double minuteValue = 0;
    double secondValue = 0;
    std::int16_t tipX = 0;
    std::int16_t tipY = 0;
};

}  // namespace horatell::clock
