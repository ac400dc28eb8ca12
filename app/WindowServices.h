// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include "EventPump.h"
#include "MediaEngine.h"
#include "PortDevice.h"
#include "TimeOfDay.h"
#include "WavePlayer.h"

// What the window needs from outside the program: the time of day, the sound output,
// the music engine, the mixer ports and the event pump. The program passes the real
// ones; tests pass stand-ins.
struct WindowServices {
    toolkit::TimeOfDay& timeOfDay;
    sound::WavePlayer& wavePlayer;
    player::MediaEngineFactory& engines;
    volume::PortDevice& ports;
    toolkit::EventPump& pump;
    // The folder the executable lies in.
    std::string applicationFolder;
};
