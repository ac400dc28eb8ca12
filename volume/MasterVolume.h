// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "PortDevice.h"

namespace horatell::volume {

// The master-volume buttons and the head on the volume scale. It speaks the mixer-port
// protocol of a Sound-Blaster-style card to a PortDevice: it reads the master register to
// learn the levels, steps both channels by one level per click, and works out where the
// head stands on the 102 x 21 scale picture. Every operation returns false as soon as a
// port operation fails, leaving the rest of the procedure undone.
class MasterVolume {
public:
    enum class Direction : std::int16_t { Down, Up };

    static constexpr std::size_t ScaleEntries = 17;
    static constexpr std::int16_t MaxLevel = 15;

    // Head x on the scale picture for each position index 0..16: the labels 0, 5, 10
    // and 15 stand under entries 0, 5, 10 and 15; entry 16 lies just past the picture.
    static constexpr std::array<std::int16_t, ScaleEntries> HeadPositions = {
        0, 6, 12, 19, 25, 32, 38, 44, 51, 57, 64, 70, 76, 83, 89, 96, 102};

    explicit MasterVolume(PortDevice& ports);

    // Reads both levels from the mixer and places the head. This is the start of a song:
    // a device that gave up on its mixer after a failure tries it again (reconnect()).
    bool readLevels();
    // Steps both levels one level, writing the register after each channel that moves,
    // and places the head. Down moves the right channel first, up the left. Up with both
    // at the top writes them once unchanged, which switches a muted master on.
    bool step(Direction direction);
    bool stepDown() { return step(Direction::Down); }
    bool stepUp() { return step(Direction::Up); }

    // The head's left edge in pixels of the scale picture.
    std::int16_t headX() const { return headX_; }
    // The levels last read or written, 0..15: the register's high and low four bits.
    std::int16_t leftLevel() const { return left_; }
    std::int16_t rightLevel() const { return right_; }

private:
    bool readRegister();
    bool writeMasterRegister();
    void placeHead();

    PortDevice& ports_;
    std::int16_t left_ = 0;
    std::int16_t right_ = 0;
    std::int16_t headX_ = 0;
};

}  // namespace horatell::volume
