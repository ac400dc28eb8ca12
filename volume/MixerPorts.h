// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

namespace horatell::volume {

// Where a Sound-Blaster-style mixer answers: a card at base 0x220 has its mixer's index
// port at base + 4 and its data port at base + 5.
namespace MixerPorts {
// A byte written here selects the register that the data port reads and writes.
inline constexpr std::int16_t IndexPort = 0x224;
// Reads or writes the selected register, one byte.
inline constexpr std::int16_t DataPort = 0x225;
// Master volume: bits 7..4 the left level, bits 3..0 the right level, 0..15 each.
inline constexpr std::int16_t MasterRegister = 0x22;
}  // namespace MixerPorts

}  // namespace horatell::volume
