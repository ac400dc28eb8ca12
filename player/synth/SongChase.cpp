// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SongChase.h"

#include <algorithm>
#include <deque>

namespace player {

namespace {

constexpr int kBankMsb = 0;
constexpr int kDataEntryMsb = 6;
constexpr int kBankLsb = 32;
constexpr int kDataEntryLsb = 38;
constexpr int kNonRegisteredLsb = 98;
constexpr int kNonRegisteredMsb = 99;
constexpr int kRegisteredLsb = 100;
constexpr int kRegisteredMsb = 101;
constexpr int kAllSoundOff = 120;
constexpr int kResetControllers = 121;
constexpr int kAllNotesOff = 123;

// The registered parameter that data entry goes to on a channel, if any.
struct Selection {
    int registeredMsb = 127;
    int registeredLsb = 127;
    bool nonRegistered = false;

    int parameter() const {
        if (nonRegistered || registeredMsb != 0 || registeredLsb > 5) return -1;
        return registeredLsb;
    }
};

void controlChange(ChannelSetup& channel, Selection& selection, int number, int value) {
    switch (number) {
        case kRegisteredMsb:
            selection.registeredMsb = value;
            selection.nonRegistered = false;
            return;
        case kRegisteredLsb:
            selection.registeredLsb = value;
            selection.nonRegistered = false;
            return;
        case kNonRegisteredMsb:
        case kNonRegisteredLsb:
            selection.nonRegistered = true;
            return;
        case kDataEntryMsb:
        case kDataEntryLsb:
            if (const int parameter = selection.parameter(); parameter >= 0) {
                (number == kDataEntryMsb ? channel.parameterMsb : channel.parameterLsb)[parameter] =
                    static_cast<std::int16_t>(value);
            }
            return;
        case 96:
        case 97:
            return;  // increment and decrement: rare, and relative to what the synth holds
        case kAllSoundOff:
        case kAllNotesOff:
            std::fill(std::begin(channel.heldVelocity), std::end(channel.heldVelocity), 0);
            return;
        case kResetControllers:
            for (int reset : {1, 11, 64, 65, 66, 67})
                channel.controllers[reset] = ChannelSetup::kUnset;
            channel.pitchBend = ChannelSetup::kUnset;
            channel.pressure = ChannelSetup::kUnset;
            return;
        default:
            if (number < kAllSoundOff)
                channel.controllers[number] = static_cast<std::int16_t>(value);
            return;
    }
}

}  // namespace

ChannelSetup::ChannelSetup() {
    std::fill(std::begin(controllers), std::end(controllers), kUnset);
    std::fill(std::begin(parameterMsb), std::end(parameterMsb), kUnset);
    std::fill(std::begin(parameterLsb), std::end(parameterLsb), kUnset);
}

SongChase chaseSong(const MidiSong& song, std::uint64_t frame) {
    SongChase chase;
    Selection selections[16];
    std::deque<std::size_t> sysex;
    std::uint64_t at = 0;
    std::size_t index = 0;
    for (; index < song.events.size(); ++index) {
        const SongEvent& event = song.events[index];
        at += event.waitFrames;
        if (at >= frame) break;
        const int number = event.status & 0x0F;
        ChannelSetup& channel = chase.channels[number];
        const std::uint8_t key = event.data[0];
        switch (event.status & 0xF0) {
            case 0x80:
                channel.heldVelocity[key] = 0;
                break;
            case 0x90:
                channel.heldVelocity[key] = event.data[1];
                break;
            case 0xB0:
                controlChange(channel, selections[number], event.data[0], event.data[1]);
                break;
            case 0xC0:
                channel.program = event.data[0];
                channel.bankMsb = channel.controllers[kBankMsb];
                channel.bankLsb = channel.controllers[kBankLsb];
                break;
            case 0xD0:
                channel.pressure = event.data[0];
                break;
            case 0xE0:
                channel.pitchBend = event.data[0] | (event.data[1] << 7);
                break;
            case 0xF0:
                sysex.push_back(index);
                if (sysex.size() > kChasedSysexKept) sysex.pop_front();
                break;
            default:
                break;  // key pressure ends with its note; pauses carry only time
        }
    }
    chase.sysexEvents.assign(sysex.begin(), sysex.end());
    chase.nextEvent = index;
    chase.nextEventFrame = at;
    return chase;
}

}  // namespace player
