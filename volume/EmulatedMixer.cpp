// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "EmulatedMixer.h"

#include <utility>

#include "MixerPorts.h"

namespace horatell::volume {

EmulatedMixer::EmulatedMixer(std::unique_ptr<MasterVolumeControl> master)
    : master_(std::move(master)) {}

EmulatedMixer::EmulatedMixer(MasterOpener openMaster) : openMaster_(std::move(openMaster)) {}

MasterVolumeControl& EmulatedMixer::master() {
    if (!master_) {
        master_ = openMaster_();
    }
    return *master_;
}

void EmulatedMixer::reconnect() {
    if (master_) {
        master_->reconnect();
    }
}

void EmulatedMixer::prepare() {
    master().prepare();
}

std::optional<std::int16_t> EmulatedMixer::readPort(std::int16_t port) {
    if (port == MixerPorts::IndexPort) {
        return selectedRegister_;
    }
    if (port != MixerPorts::DataPort) {
        return UnusedPortValue;
    }
    if (selectedRegister_ != MixerPorts::MasterRegister) {
        return OtherRegisterValue;
    }
    const auto levels = master().levels();
    if (!levels) {
        return std::nullopt;
    }
    return levels->packed();
}

bool EmulatedMixer::writePort(std::int16_t port, std::int16_t value) {
    const auto byte = static_cast<std::int16_t>(value & 0xFF);
    if (port == MixerPorts::IndexPort) {
        selectedRegister_ = byte;
        return true;
    }
    if (port != MixerPorts::DataPort || selectedRegister_ != MixerPorts::MasterRegister) {
        return true;
    }
    const auto next = StereoLevels::unpacked(byte);
    const auto before = master().levels();
    if (!master_->setLevels(next)) {
        return false;
    }
    const bool raised = before && (next.left > before->left || next.right > before->right);
    // The top of both channels counts as a step up even when they were there already:
    // there is nothing higher to raise to. A step down from the top writes 15/14 first.
    const bool atTop = next.left == StereoLevels::MaxLevel && next.right == StereoLevels::MaxLevel;
    return !(raised || atTop) || master_->switchOn();
}

}  // namespace horatell::volume
