// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace horatell::toolkit {

// Something on screen whose position can be read in fractional pixels and changed.
class Movable {
public:
    virtual ~Movable() = default;
    virtual double left() const = 0;
    virtual double top() const = 0;
    virtual void moveTo(double left, double top) = 0;
};

}  // namespace horatell::toolkit
