// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "EqualizerFrames.h"

#include <algorithm>
#include <cstdint>

#include "Colour.h"
#include "Rounding.h"

namespace horatell::player {

namespace {

// Lights every second row from the bottom row up to the level.
void lightRows(toolkit::Canvas& meter, int bottomRow, int level, int x1, int x2, int colourNumber) {
    const toolkit::Rgb colour = toolkit::colourNumber(colourNumber);
    // Every other row from the bottom row up to the level is lit; for example, bottom 37 and level
    // 31 light rows 37, 35, 33 and 31. A level below the bottom row lights nothing.
    for (int y = bottomRow; y >= level; y -= 2) {
        meter.line(x1, y, x2, y, colour);
    }
}

int randomLevel(toolkit::RandomSource& random, double span) {
    // The value is rounded half to even, so 19.5 gives 20 and 18.5 gives 18.
    return static_cast<int>(toolkit::roundHalfEven(span * random.next() + 1));
}

}  // namespace

void drawSingleBarFrame(toolkit::Canvas& meter, toolkit::RandomSource& random) {
    meter.clear();
    const int peak = randomLevel(random, 37);
    const int level = randomLevel(random, 37);
    // The peak is lit first, then the level over it, so only the peak's rows above the level keep
    // colour 2.
    lightRows(meter, 37, peak, 1, 13, 2);
    lightRows(meter, 37, level, 1, 13, 10);
}

void drawMultiBarFrame(toolkit::Canvas& meter, toolkit::RandomSource& random) {
    meter.clear();
    const auto lastBar = static_cast<int>(toolkit::roundHalfEven(11 * random.next()));
    for (int bar = 0; bar <= lastBar; ++bar) {
        // Bar 3 spans x from 26 to 32; bars 10 and 11 both cap at 81 and overlap.
        const int x = std::min(8 * bar + 1, 81);
        const int peak = randomLevel(random, 38);
        const int level = randomLevel(random, 38);
        lightRows(meter, 38, peak, x + 1, x + 7, 4);
        lightRows(meter, 38, level, x + 1, x + 7, 12);
    }
}

}  // namespace horatell::player
