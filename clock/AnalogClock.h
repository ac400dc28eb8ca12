// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>

#include "Canvas.h"
#include "ClockState.h"
#include "HandGeometry.h"
#include "TimeOfDay.h"

namespace horatell::clock {

// The hands on the face. Each update erases the hands of the previous time by drawing
// them again in black and draws the hands of the current one; nothing is read back from
// the screen.
class AnalogClock {
public:
    AnalogClock(const toolkit::TimeOfDay& timeOfDay, toolkit::Canvas& face);

    // The clock's part of a tick: geometry on the first tick, then a fresh sample, and an
    // update when the second changed.
    void tick();
    void redrawHands();

    const ClockState& state() const { return state_; }

private:
    void setUpGeometry();
    template <std::size_t N>
    void drawFan(const std::array<Offset, N>& offsets, toolkit::Rgb colour);
    void computeTip(double angle, double rx, double ry);

    const toolkit::TimeOfDay& timeOfDay_;
    toolkit::Canvas& face_;
    ClockState state_;
};

}  // namespace horatell::clock
