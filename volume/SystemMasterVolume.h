// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <string>

#include "MasterVolumeControl.h"

namespace horatell::volume {

// The master volume the program steps: the ALSA mixer of the card when it opens,
// otherwise levels kept in memory (the buttons and head work, the sound stays as it is).
// The choice is made once, here.
std::unique_ptr<MasterVolumeControl> openSystemMasterVolume(const std::string& card = "default");

}  // namespace horatell::volume
