// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Colour.h"

namespace horatell::toolkit {

// A drawing surface in pixels, origin top left, y downwards. Drawing lies over the
// surface's picture; clear() removes the drawing and keeps the picture.
class Canvas {
public:
    virtual ~Canvas() = default;
    // One pixel wide, both end points painted.
    virtual void line(int x1, int y1, int x2, int y2, Rgb colour) = 0;
    // Outline of a circle centred on (x, y).
    virtual void circle(int x, int y, double radius, Rgb colour) = 0;
    virtual void clear() = 0;
};

}  // namespace horatell::toolkit
