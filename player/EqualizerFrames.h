// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Canvas.h"
#include "RandomSource.h"

namespace horatell::player {

// One frame of each level meter, drawn from fresh random levels over the meter's
// unlit picture. Nothing is measured from the sound.
void drawSingleBarFrame(toolkit::Canvas& meter, toolkit::RandomSource& random);
void drawMultiBarFrame(toolkit::Canvas& meter, toolkit::RandomSource& random);

}  // namespace horatell::player
