// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace sound {

// Plays one wave file by full path and returns only when it has been heard to its end,
// so that successive sounds never overlap. The format is read from the file's content.
// A file that cannot be played, or a machine without a sound device, gives silence;
// nothing is reported.
class WavePlayer {
public:
    virtual ~WavePlayer() = default;
    virtual void play(const std::string& path) = 0;
};

}  // namespace sound
