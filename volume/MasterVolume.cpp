// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "MasterVolume.h"

#include <algorithm>

#include "MixerPorts.h"
#include "Rounding.h"

namespace horatell::volume {

MasterVolume::MasterVolume(PortDevice& ports) : ports_(ports) {}

bool MasterVolume::readLevels() {
    ports_.reconnect();
    if (!readRegister()) {
        return false;
    }
    placeHead();
    return true;
}

bool MasterVolume::step(Direction direction) {
    // The desktop's own volume control may have moved the level since the last reading;
    // stepping from stale levels would undo that change.
    if (!readRegister()) {
        return false;
    }
    if (direction == Direction::Down) {
        if (right_ > 0) {
            --right_;
            if (!writeMasterRegister()) {
                return false;
            }
        }
        if (left_ > 0) {
            --left_;
            if (!writeMasterRegister()) {
                return false;
            }
        }
    } else {
        const bool atTop = left_ == MaxLevel && right_ == MaxLevel;
        if (left_ < MaxLevel) {
            ++left_;
            if (!writeMasterRegister()) {
                return false;
            }
        }
        if (right_ < MaxLevel) {
            ++right_;
            if (!writeMasterRegister()) {
                return false;
            }
        }
        // At the top nothing moves, yet the step must reach the mixer: the top levels
        // written again are how a step up asks a muted master to sound.
        if (atTop && !writeMasterRegister()) {
            return false;
        }
    }
    placeHead();
    return true;
}

bool MasterVolume::readRegister() {
    if (!ports_.writePort(MixerPorts::IndexPort, MixerPorts::MasterRegister)) {
        return false;
    }
    // A port gives one byte; masking keeps a device that answers more within 0..15.
    const auto leftByte = ports_.readPort(MixerPorts::DataPort);
    if (!leftByte) {
        return false;
    }
    left_ = static_cast<std::int16_t>((*leftByte & 0xFF) / 16);
    const auto rightByte = ports_.readPort(MixerPorts::DataPort);
    if (!rightByte) {
        return false;
    }
    right_ = static_cast<std::int16_t>(*rightByte & 0x0F);
    return true;
}

bool MasterVolume::writeMasterRegister() {
    return ports_.writePort(MixerPorts::DataPort, static_cast<std::int16_t>(left_ * 16 | right_));
}

void MasterVolume::placeHead() {
    // The same formula after a reading and after a step, so that equal levels k put the
    // head under label k whichever way the levels were reached.
    const auto index = toolkit::roundHalfEven((left_ + right_) / 2.0);
    const auto inScale = std::clamp<std::int64_t>(index, 0, ScaleEntries - 1);
    headX_ = HeadPositions[static_cast<std::size_t>(inScale)];
}

}  // namespace horatell::volume
