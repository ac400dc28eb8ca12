// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SongChase.h"

#include <algorithm>
#include <deque>

#include "MidiControllers.h"

namespace horatell::player {

namespace {

// The registered parameter that data entry goes to on a channel, if any.
struct Selection {
    // The registered parameter number's two bytes as control changes last set them; only
    // parameter() reads them.
    int registeredMsb = midi::NoParameter;
    int registeredLsb = midi::NoParameter;
    // Set by either non-registered number byte and cleared by either registered one, so whichever
    // kind was selected last decides where data entry goes.
    bool nonRegistered = false;

    // Data entry lands only when a registered parameter with MSB 0 and LSB 0..5 is selected. For
    // example, MSB 0 and LSB 2 gives 2, while LSB 6 or any non-registered selection gives -1 and
    // the value is dropped.
    int parameter() const {
        if (nonRegistered || registeredMsb != 0 || registeredLsb > 5) return -1;
        return registeredLsb;
    }
};

// Applies one control change to the chased channel. The parameter-number and data-entry cases
// return before the default, so controllers[] never holds them. Bank select falls to the default
// and is stored there.
void controlChange(ChannelSetup& channel, Selection& selection, int number, int value) {
    switch (number) {
        case midi::RegisteredMsb:
            selection.registeredMsb = value;
            selection.nonRegistered = false;
            return;
        case midi::RegisteredLsb:
            selection.registeredLsb = value;
            selection.nonRegistered = false;
            return;
        case midi::NonRegisteredMsb:
        case midi::NonRegisteredLsb:
            selection.nonRegistered = true;
            return;
        case midi::DataEntryMsb:
        case midi::DataEntryLsb:
            // Each data entry byte overwrites the last one sent to the selected parameter.
            if (const int parameter = selection.parameter(); parameter >= 0) {
                (number == midi::DataEntryMsb ? channel.parameterMsb
                                              : channel.parameterLsb)[parameter] =
                    static_cast<std::int16_t>(value);
            }
            return;
        case midi::DataIncrement:
        case midi::DataDecrement:
            return;  // increment and decrement: rare, and relative to what the synth holds
        case midi::AllSoundOff:
        case midi::AllNotesOff:
            // Every held key is cleared, so after a resume no note struck before this message is
            // struck again.
            std::fill(std::begin(channel.heldVelocity), std::end(channel.heldVelocity), 0);
            return;
        case midi::ResetControllers:
            // These six controllers, pitch bend and pressure go back to kUnset, so the restore
            // sends nothing for them. Other controllers, such as volume, keep their values.
            for (int reset : {midi::Modulation, midi::Expression, midi::Sustain, midi::Portamento,
                              midi::Sostenuto, midi::SoftPedal})
                channel.controllers[reset] = ChannelSetup::kUnset;
            channel.pitchBend = ChannelSetup::kUnset;
            channel.pressure = ChannelSetup::kUnset;
            return;
        default:
            // Channel mode numbers from AllSoundOff up are not stored, apart from the three
            // handled above.
            if (number < midi::AllSoundOff)
                channel.controllers[number] = static_cast<std::int16_t>(value);
            return;
    }
}

}  // namespace

// The arrays start unset here. heldVelocity is zeroed by its own initializer.
ChannelSetup::ChannelSetup() {
    std::fill(std::begin(controllers), std::end(controllers), kUnset);
    std::fill(std::begin(parameterMsb), std::end(parameterMsb), kUnset);
    std::fill(std::begin(parameterLsb), std::end(parameterLsb), kUnset);
}

// Each event's frame is the running sum of waitFrames, and the walk stops at the first event at or
// past `frame`, leaving it to play. With waits 0, 10, 5 and frame 10, only event 0 applies, so
// nextEvent is 1 and nextEventFrame is 10. Frame 0 applies nothing.
SongChase chaseSong(const MidiSong& song, std::uint64_t frame) {
    SongChase chase;
    // The parameter selection stays local per channel; it is not part of the chase.
    Selection selections[16];
    // Only the latest kChasedSysexKept indices survive. After 20 messages, the last 16 are kept in
    // order.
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
                // A note-on of velocity 0 stores 0, which counts as released.
                channel.heldVelocity[key] = event.data[1];
                break;
            case 0xB0:
                controlChange(channel, selections[number], event.data[0], event.data[1]);
                break;
            case 0xC0:
                channel.program = event.data[0];
                // The bank captured here is the one in effect at the program change, so a bank
                // select after it does not change the chased instrument.
                channel.bankMsb = channel.controllers[midi::BankSelectMsb];
                channel.bankLsb = channel.controllers[midi::BankSelectLsb];
                break;
            case 0xD0:
                channel.pressure = event.data[0];
                break;
            case 0xE0:
                // Data[0] holds the low 7 bits and data[1] the high 7; 0x00, 0x40 gives 8192.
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
    // If every event came before `frame`, index equals the event count and `at` is the sum of all
    // waits.
    chase.nextEvent = index;
    chase.nextEventFrame = at;
    return chase;
}

}  // namespace horatell::player
