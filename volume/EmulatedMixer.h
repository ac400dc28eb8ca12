// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <memory>

#include "MasterVolumeControl.h"
#include "PortDevice.h"

namespace horatell::volume {

// A Sound-Blaster-style mixer at index port 0x224 and data port 0x225, with the master
// register 0x22 bound to the system's master volume. The program never touches real
// hardware ports; this is what answers them.
//
// - Index port: a write selects a register (low byte); a read returns the selected index.
// - Data port: reads and writes the selected register. Register 0x22 packs the backend's
//   levels (left high nibble, right low nibble) and unpacks writes into it; a backend
//   failure fails the port operation. A write that raises either channel also switches a
//   muted master on, as a desktop's volume control does on a step up, and so does the top
//   of both channels (15/15), as a step up that can go no higher; any other write that
//   lowers or keeps the levels leaves the mute switch alone, so a step down to 0 stays
//   muted.
// - Any other register reads OtherRegisterValue and ignores writes: the program uses no
//   other register, and 0x00 (nothing set) is a harmless answer. A write to register 0x00,
//   a card's mixer reset, resets nothing here.
// - Any other port reads UnusedPortValue and ignores writes, as an ISA bus does where no
//   card answers (the lines float high).
class EmulatedMixer : public PortDevice {
public:
    static constexpr std::int16_t OtherRegisterValue = 0x00;
    static constexpr std::int16_t UnusedPortValue = 0xFF;

    using MasterOpener = std::function<std::unique_ptr<MasterVolumeControl>()>;

    explicit EmulatedMixer(std::unique_ptr<MasterVolumeControl> master);
    // Opens the master only when the master register is first read or written: most
    // days nobody touches the volume, and the system's mixer costs memory once open.
    explicit EmulatedMixer(MasterOpener openMaster);

    std::optional<std::int16_t> readPort(std::int16_t port) override;
    bool writePort(std::int16_t port, std::int16_t value) override;
    // Passed on to the master, when it is open.
    void reconnect() override;
    // Opens the master and lets it get ready.
    void prepare() override;

    MasterVolumeControl& master();
    bool masterOpened() const { return master_ != nullptr; }

private:
    MasterOpener openMaster_;
    std::unique_ptr<MasterVolumeControl> master_;
    std::int16_t selectedRegister_ = 0x00;
};

}  // namespace horatell::volume
