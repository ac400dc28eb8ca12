// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

namespace horatell::toolkit {

// A colour as 0xRRGGBB.
using Rgb = std::uint32_t;

// The sixteen numbered colours of the PC palette, 0 black to 15 bright white.
Rgb colourNumber(int number);

}  // namespace horatell::toolkit
