// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "MidiFile.h"

namespace horatell::player {

// What a song has set up on one channel by some moment: a song resumed there starts from
// this, without playing every event before it again.
struct ChannelSetup {
    static constexpr std::int16_t kUnset = -1;
    // Controllers by number, except bank select, data entry and the parameter numbers,
    // which are kept apart below.
    std::int16_t controllers[128];
    std::int16_t program = kUnset;
    std::int16_t bankMsb = kUnset;  // the bank in effect when the program was chosen
    std::int16_t bankLsb = kUnset;
    // Registered parameters 0..5 (pitch bend range, tunings, ...): data entry MSB and LSB.
    std::int16_t parameterMsb[6];
    std::int16_t parameterLsb[6];
    std::int32_t pitchBend = kUnset;
    std::int16_t pressure = kUnset;
    std::uint8_t heldVelocity[128] = {};  // notes sounding, by key; 0 for none

    ChannelSetup();
};

// The state of every channel at a frame, the system exclusive messages to send again, and
// where in the event list playing goes on from.
struct SongChase {
    ChannelSetup channels[16];
    // The last few system exclusive messages before the frame, in order (a flood of them
    // is not worth sending again).
    std::vector<std::size_t> sysexEvents;
    std::size_t nextEvent = 0;
    std::uint64_t nextEventFrame = 0;  // the frame of events[nextEvent]
};

inline constexpr std::size_t kChasedSysexKept = 16;

// Walks the song's events before `frame`.
SongChase chaseSong(const MidiSong& song, std::uint64_t frame);

}  // namespace horatell::player
