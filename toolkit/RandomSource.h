// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <random>

namespace horatell::toolkit {

// Uniform random numbers in [0, 1).
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double next() = 0;
};

// The program's generator, seeded once at start-up.
class SeededRandom : public RandomSource {
public:
    void seed(double seedValue);
    double next() override;

private:
    std::mt19937 engine_{0};
};

}  // namespace horatell::toolkit
