// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cmath>
#include <cstdint>

namespace horatell::toolkit {

// Nearest whole number; of two equally near, the even one (2.5 -> 2, 3.5 -> 4).
// Independent of the floating-point rounding mode.
inline std::int64_t roundHalfEven(double value) {
    const double below = std::floor(value);
    const double fraction = value - below;
    auto whole = static_cast<std::int64_t>(below);
    if (fraction > 0.5 || (fraction == 0.5 && (whole % 2) != 0)) {
        ++whole;
    }
    return whole;
}

// Largest whole number not above the value.
inline std::int64_t floorToWhole(double value) {
    return static_cast<std::int64_t>(std::floor(value));
}

}  // namespace horatell::toolkit
