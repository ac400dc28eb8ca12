// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstdint>

namespace horatell::clock {

// A full turn as the clock has always used it.
inline constexpr double FullTurn = 6.283185308;

struct Point16 {
    std::int16_t x = 0;
    std::int16_t y = 0;
};

struct Offset {
    int dx = 0;
    int dy = 0;
};

// Tip of a hand at angle a (0 up, clockwise) with reaches rx, ry from the centre,
// each product rounded half up.
Point16 handTip(double angle, double rx, double ry, double centreX, double centreY);

// The fans of lines that make the hands: starting points off the centre, in drawing
// order. Erasing uses its own order.
inline constexpr std::array<Offset, 5> HourEraseOffsets{
    {{0, 0}, {3, 3}, {-3, -3}, {-3, 3}, {3, -3}}};
inline constexpr std::array<Offset, 5> HourDrawOffsets{
    {{0, 0}, {3, -3}, {-3, 3}, {-3, -3}, {3, 3}}};
inline constexpr std::array<Offset, 5> MinuteEraseOffsets{
    {{0, 0}, {2, 2}, {-2, -2}, {-2, 2}, {2, -2}}};
inline constexpr std::array<Offset, 5> MinuteDrawOffsets{
    {{0, 0}, {2, -2}, {-2, 2}, {-2, -2}, {2, 2}}};

}  // namespace horatell::clock
