// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RandomSource.h"

#include <bit>
#include <cstring>

namespace horatell::toolkit {

void SeededRandom::seed(double seedValue) {
    // Every bit of the seed counts: two starts a millisecond apart differ.
    const auto bits = std::bit_cast<std::uint64_t>(seedValue);
    std::seed_seq sequence{static_cast<std::uint32_t>(bits),
                           static_cast<std::uint32_t>(bits >> 32)};
    engine_.seed(sequence);
}

double SeededRandom::next() {
    // 24 random bits give an exact value below 1.
    return static_cast<double>(engine_() >> 8) / 16777216.0;
}

}  // namespace horatell::toolkit
