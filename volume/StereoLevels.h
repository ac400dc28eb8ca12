// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

namespace horatell::volume {

// The two channel levels of the master volume, 0..15 each.
struct StereoLevels {
    static constexpr std::int16_t MaxLevel = 15;

    std::int16_t left = 0;
    std::int16_t right = 0;

    bool operator==(const StereoLevels&) const = default;

    // The master register's byte: left in the high four bits, right in the low four.
    std::int16_t packed() const {
        return static_cast<std::int16_t>(((left & 0x0F) << 4) | (right & 0x0F));
    }
    static StereoLevels unpacked(std::int16_t byte) {
        return {static_cast<std::int16_t>((byte >> 4) & 0x0F),
                static_cast<std::int16_t>(byte & 0x0F)};
    }
};

}  // namespace horatell::volume
