// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace horatell::player {

// The frame rate the event times are counted in; the synthesizer renders at this rate.
inline constexpr int kSongFrameRate = 44100;

// One event of a song as the synthesizer takes it, in eight bytes.
struct SongEvent {
    // Frames since the event before (or since the song's beginning).
    std::uint32_t waitFrames = 0;
    // A channel message's status byte (0x80..0xEF); kSysexStatus for a system exclusive
    // message, whose number in MidiSong's sysex list is data[0..2] (high byte first);
    // kPauseStatus for nothing but time, where a gap is longer than waitFrames can hold.
    std::uint8_t status = 0;
    std::uint8_t data[3] = {0, 0, 0};
};
static_assert(sizeof(SongEvent) == 8);

// An instrument as a program change on a channel selects it: the drum channel (9) or
// another, the bank select MSB in effect, and the program.
constexpr std::uint16_t songPreset(bool drums, int bankMsb, int program) {
    return static_cast<std::uint16_t>((drums ? 1 << 14 : 0) | (bankMsb << 7) | program);
}

inline constexpr std::uint8_t kSysexStatus = 0xF0;
inline constexpr std::uint8_t kPauseStatus = 0x00;

// A song as the sequencer plays it: every event of every track in time order, with times
// in frames from the tempo map.
struct MidiSong {
    int format = 0;      // as the header says: 0, 1 or 2 (2 plays its tracks one after another)
    int trackCount = 0;  // track chunks read
    bool smpteDivision = false;
    std::uint64_t lastTick = 0;     // tick of the last event of any kind (End of Track too)
    double durationSeconds = 0.0;   // time of the last event
    std::uint64_t endFrame = 0;     // the same in frames
    std::uint64_t noteOnCount = 0;  // note-ons with a non-zero velocity
    // Every instrument a program change selects, once each, in the order first chosen:
    // songPreset(drums, bank select MSB, program).
    std::vector<std::uint16_t> presets;
    std::vector<SongEvent> events;
    // System exclusive messages without their F0 and F7: message i spans the bytes
    // sysexBytes[sysexStarts[i] .. sysexStarts[i + 1]).
    std::vector<std::uint32_t> sysexStarts;
    std::vector<std::uint8_t> sysexBytes;

    std::span<const std::uint8_t> sysex(const SongEvent& event) const;
};

// A song, or why there is none.
struct MidiReading {
    std::optional<MidiSong> song;
    std::string refusal;
};

// Larger files are not songs.
inline constexpr std::size_t kMaxMidiFileBytes = 16 * 1024 * 1024;
// Event times are held to this many frames (some 790 years), so that frame counts never
// overflow however slow the tempo map.
inline constexpr std::uint64_t kMaxSongFrames = std::uint64_t{1} << 40;

// Reads a Standard MIDI File into a song, checking bounds on every read. It plays what can
// be played, as files in the wild need, and refuses only a file without a valid header,
// without any note, larger than kMaxMidiFileBytes, or lasting longer than the player can
// show (kLongestShownSeconds):
// - The header chunk may be longer than 6 bytes. Formats 0, 1 and 2; a format 0 file with
//   several tracks plays them together like format 1; format 2 plays one track after the
//   other. The division is ticks per quarter note or SMPTE frames times ticks per frame.
// - Every track chunk present is read, whatever the header declares; chunks of other types
//   are skipped. A track chunk whose length runs past the end of the file is read up to
//   the end; one that stops short of the file's last few bytes may read on through them.
// - Running status carries across meta and system exclusive events. System common and
//   real-time messages of a known length are skipped. F7 escapes are skipped, as is a
//   system exclusive message that does not end in F7.
// - A track ends at End of Track, at its chunk's end, or at the first event that does not
//   decode; everything before plays.
// - Meta events of the wrong length (a tempo of other than 3 bytes or of 0) are skipped.
// - At one frame, a program change, channel pressure or pitch bend right after one of its
//   kind on the same channel, with no system exclusive message between, takes its place,
//   and so does a note-on right after one of the same key on a channel where no pedal or
//   mono mode holds notes; a system exclusive message right after the same one is
//   dropped, and a GM or GM2 System On for every device drops the GM mode messages
//   (System On and Off) right before it: floods cost one event or two.
// Time and memory grow linearly with the input; tracks merge in n log(tracks).
MidiReading readMidiFile(std::span<const std::uint8_t> bytes);
MidiReading readMidiFileAt(const std::string& path);

}  // namespace horatell::player
