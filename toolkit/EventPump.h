// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace toolkit {

// Runs every pending event (ticks, clicks, moves, paints) to completion, including
// events for handlers that are still running further up the call chain.
class EventPump {
public:
    virtual ~EventPump() = default;
    virtual void pumpOnce() = 0;
};

}  // namespace toolkit
