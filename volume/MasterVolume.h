#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "PortDevice.h"

namespace volume {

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

    explicit MasterVolume(PortDevice& ports);

    // Fills VolumeScale with the head positions of the scale picture.
    void InitVolumeScale();
    // Reads both levels from the mixer and places the head.
    bool VolumeStatus();
    // Steps both levels one level in VolumeDirection, writing the register after each
    // channel that moves, and places the head.
    bool SetVolume();
    bool Minusbutton_Click();
    bool Plusbutton_Click();

    // The head's left edge in pixels of the scale picture.
    std::int16_t headX() const { return headX_; }

    // The program's volume state, read by the window and by tests.
    std::int16_t MasterLeft = 0;   // 0..15, the register's high four bits
    std::int16_t MasterRight = 0;  // 0..15, the register's low four bits
    Direction VolumeDirection = Direction::Down;
    // Head x for each position index 0..16; zero until InitVolumeScale.
    std::array<std::int16_t, ScaleEntries> VolumeScale{};

private:
    bool readLevels();
    bool writeMasterRegister();
    void placeHead();

    PortDevice& ports_;
    std::int16_t headX_ = 0;
};

}  // namespace volume
