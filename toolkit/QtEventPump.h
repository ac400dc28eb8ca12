// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "EventPump.h"

namespace toolkit {

class QtEventPump : public EventPump {
public:
    void pumpOnce() override;
};

}  // namespace toolkit
