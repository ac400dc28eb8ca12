// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>

namespace horatell::volume {

// Byte-wide I/O ports as the mixer protocol sees them.
class PortDevice {
public:
    virtual ~PortDevice() = default;
    // Reads one byte from a port: 0..255, or nothing when the device failed.
    virtual std::optional<std::int16_t> readPort(std::int16_t port) = 0;
    // Writes the low byte of value to a port; false when the device failed.
    virtual bool writePort(std::int16_t port, std::int16_t value) = 0;
    // A new song begins: a device that gave up on what lies behind it after a failure may
    // try it again. Nothing to do for the others.
    virtual void reconnect() {}
    // The ports are likely to be used soon: a device may get ready without waiting.
    virtual void prepare() {}
};

}  // namespace horatell::volume
