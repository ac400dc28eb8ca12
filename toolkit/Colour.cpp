// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Colour.h"

#include <array>
#include <stdexcept>

namespace horatell::toolkit {

Rgb colourNumber(int number) {
    // Indexed by colour number, each entry in the 0xRRGGBB form of Rgb.
    static constexpr std::array<Rgb, 16> palette = {
        0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
        0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
    };
    // Numbers below 0 or above 15 throw, so -1 and 16 fail while 15 returns the last entry.
    if (number < 0 || number >= static_cast<int>(palette.size())) {
        throw std::out_of_range("colour number outside 0..15");
    }
    // The check above makes the number non-negative, so the cast keeps its value.
    return palette[static_cast<std::size_t>(number)];
}

}  // namespace horatell::toolkit
