#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace player {

// What the program needs to know of a Standard MIDI File.
struct MidiFileInfo {
    int format = 0;  // 0 or 1
    int trackCount = 0;
    int ticksPerQuarter = 0;        // from the header's division
    std::uint64_t lastTick = 0;     // tick of the last event (end of track included)
    double durationSeconds = 0.0;   // time of the last event, from the tempo map
    std::uint64_t noteOnCount = 0;  // note-ons with a non-zero velocity, over all tracks
};

// Larger files are not songs; readMidiFileAt refuses them without reading them.
inline constexpr std::size_t kMaxMidiFileBytes = 16 * 1024 * 1024;
// More events than this (End of Track included, over all tracks) and the file is refused.
inline constexpr std::uint64_t kMaxMidiEvents = 10'000'000;

// Reads a Standard MIDI File (formats 0 and 1, running status, meta and sysex events),
// checking bounds on every read. Nothing for a file that is empty, truncated, not MIDI
// or otherwise malformed.
//
// What counts as malformed, where files in the wild vary:
// - The header chunk may be longer than 6 bytes; the rest is skipped. The division must
//   be ticks per quarter note: SMPTE time code is refused, as the synthesizer cannot play it.
// - Chunks of unknown type before or between the tracks are skipped (their type must be
//   ASCII); exactly the declared number of tracks must follow, anything after them is ignored.
// - A track ends at its End of Track event; bytes after it inside the chunk are ignored.
//   A track without End of Track is accepted only when its last event ends exactly at the
//   end of its chunk; an event running past the chunk is refused.
// - Meta and sysex events cancel running status, so a data byte right after one is refused.
// - Set Tempo must carry 3 bytes and a non-zero tempo; End of Track, SMPTE Offset, Time
//   Signature and Key Signature must have their fixed lengths (0, 5, 4, 2).
// Time and memory grow linearly with the input (tempo changes spread over several tracks
// add a sort).
std::optional<MidiFileInfo> readMidiFile(std::span<const std::uint8_t> bytes);
std::optional<MidiFileInfo> readMidiFileAt(const std::string& path);

}  // namespace player
