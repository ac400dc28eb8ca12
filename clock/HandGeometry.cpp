// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "HandGeometry.h"

#include <cmath>

namespace horatell::clock {

// floor(0.5 + v) rounds half up, so 44.5 gives 45 and -44.5 gives -44; the sums are cast to 16
// bits.
Point16 handTip(double angle, double rx, double ry, double centreX, double centreY) {
    return {static_cast<std::int16_t>(centreX + std::floor(0.5 + rx * std::sin(angle))),
            static_cast<std::int16_t>(centreY - std::floor(0.5 + ry * std::cos(angle)))};
}

}  // namespace horatell::clock
