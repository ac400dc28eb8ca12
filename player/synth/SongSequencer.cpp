// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SongSequencer.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "MidiControllers.h"
#include "SongChase.h"

namespace horatell::player {

namespace {

using Clock = std::chrono::steady_clock;

// The most time one render call spends handing events to the synth before it returns
// what it has rendered. A program change costs some 0.4 ms where samples load on demand;
// 50,000 of them at one tick would otherwise hold the render thread, and whoever waits
// for it, for 20 s.
constexpr auto kDispatchBudget = std::chrono::milliseconds(3);
// FluidSynth takes in what calls have queued for its voices (a reset's, a note's) only as
// it renders a block of 64 frames, and its queue holds some thousands of them: 20,000
// resets at one tick with nothing rendered between overflowed it, and the note after them
// was dropped. So after this many events without a block rendered, the synth renders one
// before the flood goes on: the rest of a flood sounds 1.5 ms later per thousand events.
constexpr int kEventsPerSynthBlock = 1000;
constexpr std::uint64_t kSynthBlockFrames = 64;
// After the last event, notes ring out for at most this long; silence follows.
constexpr std::uint64_t kMaxRingFrames = 3 * kSongFrameRate;
// Whatever echo the effects still give after a set-up's resets is rendered away, in
// silence, for at most this long (a few milliseconds of work).
constexpr int kMaxEchoFrames = kSongFrameRate / 2;
constexpr int kSilentPeak = 4;

void dispatch(fluid_synth_t* synth, const MidiSong& song, const SongEvent& event) {
    const int channel = event.status & 0x0F;
    const int data1 = event.data[0];
    const int data2 = event.data[1];
    switch (event.status & 0xF0) {
        case 0x80:
            fluid_synth_noteoff(synth, channel, data1);
            break;
        case 0x90:
            fluid_synth_noteon(synth, channel, data1, data2);
            break;
        case 0xA0:
            fluid_synth_key_pressure(synth, channel, data1, data2);
            break;
        case 0xB0:
            fluid_synth_cc(synth, channel, data1, data2);
            break;
        case 0xC0:
            fluid_synth_program_change(synth, channel, data1);
            break;
        case 0xD0:
            fluid_synth_channel_pressure(synth, channel, data1);
            break;
        case 0xE0:
            fluid_synth_pitch_bend(synth, channel, data1 | (data2 << 7));
            break;
        case 0xF0: {
            const std::span<const std::uint8_t> message = song.sysex(event);
            fluid_synth_sysex(synth, reinterpret_cast<const char*>(message.data()),
                              int(message.size()), nullptr, nullptr, nullptr, 0);
            break;
        }
        default:
            break;  // a pause
    }
}

bool isSet(std::int32_t value) {
    return value != ChannelSetup::kUnset;
}

void restoreChase(fluid_synth_t* synth, const MidiSong& song, const SongChase& chase) {
    for (std::size_t index : chase.sysexEvents) dispatch(synth, song, song.events[index]);
    for (int number = 0; number < 16; ++number) {
        const ChannelSetup& channel = chase.channels[number];
        for (int controller = 0; controller < 128; ++controller) {
            // Bank select goes with the program, below.
            if (isSet(channel.controllers[controller]) && controller != midi::BankSelectMsb &&
                controller != midi::BankSelectLsb) {
                fluid_synth_cc(synth, number, controller, channel.controllers[controller]);
            }
        }
        for (int parameter = 0; parameter < 6; ++parameter) {
            if (!isSet(channel.parameterMsb[parameter]) &&
                !isSet(channel.parameterLsb[parameter])) {
                continue;
            }
            fluid_synth_cc(synth, number, midi::RegisteredMsb, 0);
            fluid_synth_cc(synth, number, midi::RegisteredLsb, parameter);
            if (isSet(channel.parameterMsb[parameter])) {
                fluid_synth_cc(synth, number, midi::DataEntryMsb, channel.parameterMsb[parameter]);
            }
            if (isSet(channel.parameterLsb[parameter])) {
                fluid_synth_cc(synth, number, midi::DataEntryLsb, channel.parameterLsb[parameter]);
            }
            fluid_synth_cc(synth, number, midi::RegisteredMsb, midi::NoParameter);
            fluid_synth_cc(synth, number, midi::RegisteredLsb, midi::NoParameter);
        }
        if (isSet(channel.program)) {
            // The bank the program was chosen in, then the bank selected since.
            if (isSet(channel.bankMsb)) {
                fluid_synth_cc(synth, number, midi::BankSelectMsb, channel.bankMsb);
            }
            if (isSet(channel.bankLsb)) {
                fluid_synth_cc(synth, number, midi::BankSelectLsb, channel.bankLsb);
            }
            fluid_synth_program_change(synth, number, channel.program);
        }
        if (isSet(channel.controllers[midi::BankSelectMsb])) {
            fluid_synth_cc(synth, number, midi::BankSelectMsb,
                           channel.controllers[midi::BankSelectMsb]);
        }
        if (isSet(channel.controllers[midi::BankSelectLsb])) {
            fluid_synth_cc(synth, number, midi::BankSelectLsb,
                           channel.controllers[midi::BankSelectLsb]);
        }
        if (isSet(channel.pitchBend)) fluid_synth_pitch_bend(synth, number, channel.pitchBend);
        if (isSet(channel.pressure)) fluid_synth_channel_pressure(synth, number, channel.pressure);
        for (int key = 0; key < 128; ++key) {
            if (channel.heldVelocity[key] != 0) {
                fluid_synth_noteon(synth, number, key, channel.heldVelocity[key]);
            }
        }
    }
}

// Where FluidSynth loads samples as instruments are chosen, it frees them as soon as no
// channel has the instrument, so a song changing programs loads samples at every change
// (0.4 ms each with the large font; 100,000 changes at one tick kept a song silent for
// 40 s). The song's instruments are selected once on the channels past its own, which
// keeps them loaded until the next set-up: a change then costs 0.01 ms.
void holdPresets(fluid_synth_t* synth, const MidiSong& song) {
    fluid_sfont_t* font = fluid_synth_get_sfont(synth, 0);
    if (font == nullptr || fluid_synth_count_midi_channels(synth) < kSynthChannels) return;
    const int fontId = fluid_sfont_get_id(font);
    const std::size_t count = std::min<std::size_t>(song.presets.size(), kHeldPresets);
    for (std::size_t i = 0; i < count; ++i) {
        const int preset = song.presets[i];
        const int bank = (preset >> 14) != 0 ? 128 : (preset >> 7) & 0x7F;
        // An instrument the font lacks falls back to another when played: nothing to hold
        // (and selecting it would be an error FluidSynth reports).
        if (fluid_sfont_get_preset(font, bank, preset & 0x7F) != nullptr) {
            fluid_synth_program_select(synth, 16 + int(i), fontId, bank, preset & 0x7F);
        }
    }
}

}  // namespace

SongSequencer::SongSequencer(fluid_synth_t* synth, const MidiSong& song)
    : synth_(synth), song_(song) {}

void SongSequencer::setUp(std::uint64_t frame) {
    // Nothing of what the synth played before, this song or another, carries over. In
    // FluidSynth 2.3.1 a reset leaves the voices sounding (it turns them off, then enables
    // them again): all sounds off after it ends them, and once a block has rendered them
    // out a second reset, with no voice left to revive, clears what the effects still hold.
    fluid_synth_system_reset(synth_);
    fluid_synth_all_sounds_off(synth_, -1);
    std::int16_t echo[256 * 2];
    fluid_synth_write_s16(synth_, 256, echo, 0, 2, echo, 1, 2);
    fluid_synth_system_reset(synth_);
    for (int flushed = 0; flushed < kMaxEchoFrames; flushed += 256) {
        fluid_synth_write_s16(synth_, 256, echo, 0, 2, echo, 1, 2);
        if (std::all_of(std::begin(echo), std::end(echo),
                        [](std::int16_t sample) { return std::abs(sample) <= kSilentPeak; })) {
            break;
        }
    }
    holdPresets(synth_, song_);
    const SongChase chase = chaseSong(song_, frame);
    if (frame > 0) {
        restoreChase(synth_, song_, chase);
    }
    rendered_ = frame;
    nextEvent_ = chase.nextEvent;
    nextEventFrame_ = chase.nextEventFrame;
    unrenderedEvents_ = 0;
    rungOut_ = false;
}

std::size_t SongSequencer::render(std::span<std::int16_t> stereo) {
    const std::vector<SongEvent>& events = song_.events;
    const std::uint64_t frames = stereo.size() / 2;
    const auto deadline = Clock::now() + kDispatchBudget;
    std::uint64_t done = 0;
    while (done < frames) {
        const auto due = [&] {
            return nextEvent_ < events.size() && nextEventFrame_ <= rendered_ + done;
        };
        while (due() && unrenderedEvents_ < kEventsPerSynthBlock) {
            dispatch(synth_, song_, events[nextEvent_]);
            ++unrenderedEvents_;
            if (++nextEvent_ < events.size()) nextEventFrame_ += events[nextEvent_].waitFrames;
            // Out of time with events still due: the frames so far go out now and the rest
            // follows in the next call, so that no event ever sounds late in the song.
            if (Clock::now() >= deadline && due()) {
                finishRender(done);
                return done;
            }
        }
        std::uint64_t until = frames;
        if (due()) {
            // The synth's queue is full enough: a block of its own first.
            until = std::min(done + kSynthBlockFrames, frames);
        } else if (nextEvent_ < events.size()) {
            until = std::min<std::uint64_t>(nextEventFrame_ - rendered_, frames);
        }
        std::int16_t* at = stereo.data() + done * 2;
        const int count = int(until - done);
        if (rungOut_) {
            std::fill(at, at + count * 2, 0);
        } else {
            fluid_synth_write_s16(synth_, count, at, 0, 2, at, 1, 2);
        }
        // 64 frames written always take in a block rendered after the last event.
        if (std::uint64_t(count) >= kSynthBlockFrames) unrenderedEvents_ = 0;
        done = until;
    }
    finishRender(done);
    return done;
}

void SongSequencer::finishRender(std::uint64_t frames) {
    rendered_ += frames;
    if (!rungOut_ && nextEvent_ >= song_.events.size() && rendered_ >= song_.endFrame &&
        (fluid_synth_get_active_voice_count(synth_) == 0 ||
         rendered_ >= song_.endFrame + kMaxRingFrames)) {
        rungOut_ = true;
    }
}

}  // namespace horatell::player
