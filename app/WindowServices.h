// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <memory>
#include <string>

#include "MediaEngine.h"
#include "PortDevice.h"
#include "Speaker.h"
#include "TimeOfDay.h"
#include "WavePlayer.h"

namespace horatell::app {

// What the window needs from outside the program: the time of day, the sound output,
// the music engine, the mixer ports and the desktop's speech service. The program passes the real
// ones; tests pass stand-ins. The sound output is shared with the sound thread, which may outlive
// the window when a sound server stops answering at exit.
struct WindowServices {
    toolkit::TimeOfDay& timeOfDay;
    std::shared_ptr<sound::WavePlayer> wavePlayer;
    player::MediaEngineFactory& engines;
    volume::PortDevice& ports;
    // The folder the executable lies in.
    std::string applicationFolder;
    // Makes the desktop's speech service for the speaking clock; without one the
    // recordings always speak.
    std::function<std::shared_ptr<sound::Speaker>()> desktopVoice = {};
};

}  // namespace horatell::app
