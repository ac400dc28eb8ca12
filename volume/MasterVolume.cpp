#include "MasterVolume.h"

#include <algorithm>

#include "MixerPorts.h"
#include "Rounding.h"

namespace volume {

namespace {

// Head positions laid out on the scale picture: the labels 0, 5, 10 and 15 stand under
// entries 0, 5, 10 and 15; entry 16 lies just past the picture's last column.
constexpr std::array<std::int16_t, MasterVolume::ScaleEntries> HeadPositions = {
    0, 6, 12, 19, 25, 32, 38, 44, 51, 57, 64, 70, 76, 83, 89, 96, 102};

}  // namespace

MasterVolume::MasterVolume(PortDevice& ports) : ports_(ports) {}

void MasterVolume::InitVolumeScale() {
    VolumeScale = HeadPositions;
}

bool MasterVolume::VolumeStatus() {
    if (!readLevels()) {
        return false;
    }
    placeHead();
    return true;
}

bool MasterVolume::SetVolume() {
    // The desktop's own volume control may have moved the level since the last reading;
    // stepping from stale levels would undo that change.
    if (!readLevels()) {
        return false;
    }
    if (VolumeDirection == Direction::Down) {
        if (MasterRight > 0) {
            --MasterRight;
            if (!writeMasterRegister()) {
                return false;
            }
        }
        if (MasterLeft > 0) {
            --MasterLeft;
            if (!writeMasterRegister()) {
                return false;
            }
        }
    } else {
        if (MasterLeft < MaxLevel) {
            ++MasterLeft;
            if (!writeMasterRegister()) {
                return false;
            }
        }
        if (MasterRight < MaxLevel) {
            ++MasterRight;
            if (!writeMasterRegister()) {
                return false;
            }
        }
    }
    placeHead();
    return true;
}

bool MasterVolume::Minusbutton_Click() {
    VolumeDirection = Direction::Down;
    return SetVolume();
}

bool MasterVolume::Plusbutton_Click() {
    VolumeDirection = Direction::Up;
    return SetVolume();
}

bool MasterVolume::readLevels() {
    if (!ports_.Out32(MixerPorts::IndexPort, MixerPorts::MasterRegister)) {
        return false;
    }
    // A port gives one byte; masking keeps a device that answers more within 0..15.
    const auto leftByte = ports_.Inp32(MixerPorts::DataPort);
    if (!leftByte) {
        return false;
    }
    MasterLeft = static_cast<std::int16_t>((*leftByte & 0xFF) / 16);
    const auto rightByte = ports_.Inp32(MixerPorts::DataPort);
    if (!rightByte) {
        return false;
    }
    MasterRight = static_cast<std::int16_t>(*rightByte & 0x0F);
    return true;
}

bool MasterVolume::writeMasterRegister() {
    return ports_.Out32(MixerPorts::DataPort,
                        static_cast<std::int16_t>(MasterLeft * 16 | MasterRight));
}

void MasterVolume::placeHead() {
    // The same formula after a reading and after a step, so that equal levels k put the
    // head under label k whichever way the levels were reached.
    const auto index = toolkit::roundHalfEven((MasterLeft + MasterRight) / 2.0);
    const auto inScale = std::clamp<std::int64_t>(index, 0, ScaleEntries - 1);
    headX_ = VolumeScale[static_cast<std::size_t>(inScale)];
}

}  // namespace volume
