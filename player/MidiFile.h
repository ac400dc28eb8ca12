#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace player {

// What the program needs to know of a Standard MIDI File.
struct MidiFileInfo {
    int format = 0;           // 0 or 1
    int trackCount = 0;
    int ticksPerQuarter = 0;  // from the header's division
    std::uint64_t lastTick = 0;    // tick of the last event (end of track included)
    double durationSeconds = 0.0;  // time of the last event, from the tempo map
};

// Reads a Standard MIDI File (formats 0 and 1, running status, meta and sysex events),
// checking bounds on every read. Nothing for a file that is empty, truncated, not MIDI
// or otherwise malformed.
std::optional<MidiFileInfo> readMidiFile(std::span<const std::uint8_t> bytes);
std::optional<MidiFileInfo> readMidiFileAt(const std::string& path);

}  // namespace player
