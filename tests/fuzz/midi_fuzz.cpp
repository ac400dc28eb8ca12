// libFuzzer entry point for the MIDI file reader. Besides the sanitizers' checks it traps
// when an accepted file breaks what the reader promises its callers.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "MidiFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto info = player::readMidiFile({data, size});
    if (!info) return 0;

    const bool headerIsSane = (info->format == 0 && info->trackCount == 1) ||
                              (info->format == 1 && info->trackCount >= 1);
    const bool divisionIsSane = info->ticksPerQuarter >= 1 && info->ticksPerQuarter <= 0x7FFF;
    // Every tempo lies between 1 and 0xFFFFFF microseconds per quarter.
    const double quarters = static_cast<double>(info->lastTick) / info->ticksPerQuarter;
    const bool durationIsSane = std::isfinite(info->durationSeconds) &&
                                info->durationSeconds >= quarters * 1e-6 * (1 - 1e-12) &&
                                info->durationSeconds <= quarters * 16.777215 * (1 + 1e-12);
    const bool countsAreSane = info->noteOnCount <= size / 2 && info->lastTick < (1ull << 53);
    if (!headerIsSane || !divisionIsSane || !durationIsSane || !countsAreSane) __builtin_trap();
    return 0;
}
