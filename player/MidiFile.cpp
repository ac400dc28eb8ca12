#include "MidiFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

namespace player {

namespace {

constexpr std::uint32_t kDefaultMicrosPerQuarter = 500000;
constexpr std::uint32_t kMaxVarLen = 0x0FFFFFFF;  // four bytes of seven bits

// Every event adds at most kMaxVarLen ticks, so no tick sum can overflow, and every tick
// stays an exact integer when turned into a double.
static_assert(kMaxMidiEvents * kMaxVarLen < (std::uint64_t{1} << 53));

// A read position inside one bounded stretch of the file; every read checks the bound.
struct Cursor {
    std::span<const std::uint8_t> bytes;
    std::size_t pos = 0;
};

std::size_t remaining(const Cursor& cursor) {
    return cursor.bytes.size() - cursor.pos;
}

bool atEnd(const Cursor& cursor) {
    return cursor.pos == cursor.bytes.size();
}

std::optional<std::uint8_t> readByte(Cursor& cursor) {
    if (atEnd(cursor)) return std::nullopt;
    return cursor.bytes[cursor.pos++];
}

std::optional<std::span<const std::uint8_t>> readBytes(Cursor& cursor, std::uint64_t count) {
    if (count > remaining(cursor)) return std::nullopt;
    auto taken = cursor.bytes.subspan(cursor.pos, static_cast<std::size_t>(count));
    cursor.pos += static_cast<std::size_t>(count);
    return taken;
}

std::optional<std::uint32_t> readBigEndian(Cursor& cursor, int byteCount) {
    auto bytes = readBytes(cursor, static_cast<std::uint64_t>(byteCount));
    if (!bytes) return std::nullopt;
    std::uint32_t value = 0;
    for (std::uint8_t byte : *bytes) value = (value << 8) | byte;
    return value;
}

// A variable-length quantity: seven bits a byte, high bit set on all but the last byte.
std::optional<std::uint32_t> readVarLen(Cursor& cursor) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        auto byte = readByte(cursor);
        if (!byte) return std::nullopt;
        value = (value << 7) | (*byte & 0x7F);
        if ((*byte & 0x80) == 0) return value;
    }
    return std::nullopt;
}

bool hasId(std::span<const std::uint8_t> id, const char (&expected)[5]) {
    return std::equal(id.begin(), id.end(), expected,
                      [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); });
}

struct TempoChange {
    std::uint64_t tick = 0;
    std::uint32_t microsPerQuarter = kDefaultMicrosPerQuarter;
};

// What all tracks read so far add up to.
struct SongTally {
    std::vector<TempoChange> tempoChanges;    // in file order: sorted within each track
    std::vector<std::size_t> tempoRunStarts;  // where each track's tempo changes begin
    std::uint64_t eventCount = 0;
    std::uint64_t noteOnCount = 0;
    std::uint64_t lastTick = 0;
};

int channelDataLength(std::uint8_t status) {
    const std::uint8_t kind = status & 0xF0;
    return (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
}

// Meta events whose length is fixed; a wrong length is a broken file.
bool metaLengthIsValid(std::uint8_t type, std::uint32_t length) {
    switch (type) {
        case 0x2F:
            return length == 0;  // End of Track
        case 0x51:
            return length == 3;  // Set Tempo
        case 0x54:
            return length == 5;  // SMPTE Offset
        case 0x58:
            return length == 4;  // Time Signature
        case 0x59:
            return length == 2;  // Key Signature
        default:
            return true;
    }
}

// Reads the events of one track chunk into the tally.
bool readTrack(Cursor track, SongTally& tally) {
    std::uint64_t tick = 0;
    std::uint8_t runningStatus = 0;  // 0: none in effect
    while (!atEnd(track)) {
        if (++tally.eventCount > kMaxMidiEvents) return false;
        auto delta = readVarLen(track);
        auto first = readByte(track);
        if (!delta || !first) return false;
        tick += *delta;
        tally.lastTick = std::max(tally.lastTick, tick);

        std::uint8_t status = *first;
        bool firstIsData = false;
        if (status < 0x80) {
            if (runningStatus == 0) return false;
            status = runningStatus;
            firstIsData = true;
        }

        if (status < 0xF0) {
            runningStatus = status;
            std::uint8_t data[2] = {0, 0};
            int have = 0;
            if (firstIsData) data[have++] = *first;
            while (have < channelDataLength(status)) {
                auto byte = readByte(track);
                if (!byte || *byte >= 0x80) return false;
                data[have++] = *byte;
            }
            if ((status & 0xF0) == 0x90 && data[1] != 0) ++tally.noteOnCount;
        } else if (status == 0xFF) {
            runningStatus = 0;
            auto type = readByte(track);
            auto length = readVarLen(track);
            if (!type || !length || !metaLengthIsValid(*type, *length)) return false;
            auto payload = readBytes(track, *length);
            if (!payload) return false;
            if (*type == 0x2F) return true;  // the rest of the chunk, if any, is not read
            if (*type == 0x51) {
                const std::uint32_t tempo = (std::uint32_t{(*payload)[0]} << 16) |
                                            (std::uint32_t{(*payload)[1]} << 8) | (*payload)[2];
                if (tempo == 0) return false;
                tally.tempoChanges.push_back({tick, tempo});
            }
        } else if (status == 0xF0 || status == 0xF7) {
            runningStatus = 0;
            auto length = readVarLen(track);
            if (!length || !readBytes(track, *length)) return false;
        } else {
            return false;  // system common and real-time messages do not belong in a file
        }
    }
    return true;  // no End of Track, but the last event ends exactly at the chunk's end
}

// Puts the tempo changes of all tracks in tick order. Each track's run is in order already,
// so merging runs pairwise costs n log(runs), not a full sort. Merging is stable: at equal
// ticks the later track's tempo comes last and is the one that holds.
void mergeTempoRuns(std::vector<TempoChange>& changes, std::vector<std::size_t> runStarts) {
    const auto byTick = [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; };
    runStarts.push_back(changes.size());
    while (runStarts.size() > 2) {
        std::vector<std::size_t> merged;
        std::size_t i = 0;
        for (; i + 2 < runStarts.size(); i += 2) {
            std::inplace_merge(changes.begin() + runStarts[i], changes.begin() + runStarts[i + 1],
                               changes.begin() + runStarts[i + 2], byTick);
            merged.push_back(runStarts[i]);
        }
        if (i + 1 < runStarts.size()) merged.push_back(runStarts[i]);  // odd run out
        merged.push_back(changes.size());
        runStarts = std::move(merged);
    }
}

double secondsAtTick(std::uint64_t lastTick, const std::vector<TempoChange>& changes,
                     int ticksPerQuarter) {
    double tickMicros = 0.0;  // sum of ticks times microseconds per quarter
    std::uint64_t segmentStart = 0;
    std::uint32_t tempo = kDefaultMicrosPerQuarter;
    for (const TempoChange& change : changes) {
        if (change.tick >= lastTick) break;
        tickMicros += static_cast<double>(change.tick - segmentStart) * tempo;
        segmentStart = change.tick;
        tempo = change.microsPerQuarter;
    }
    tickMicros += static_cast<double>(lastTick - segmentStart) * tempo;
    return tickMicros / ticksPerQuarter / 1e6;
}

}  // namespace

std::optional<MidiFileInfo> readMidiFile(std::span<const std::uint8_t> bytes) {
    Cursor file{bytes};
    auto headerId = readBytes(file, 4);
    if (!headerId || !hasId(*headerId, "MThd")) return std::nullopt;
    auto headerLength = readBigEndian(file, 4);
    if (!headerLength || *headerLength < 6) return std::nullopt;
    auto headerBody = readBytes(file, *headerLength);
    if (!headerBody) return std::nullopt;

    Cursor header{*headerBody};
    const std::uint32_t format = *readBigEndian(header, 2);
    const std::uint32_t declaredTracks = *readBigEndian(header, 2);
    const std::uint32_t division = *readBigEndian(header, 2);
    if (format > 1 || declaredTracks == 0 || (format == 0 && declaredTracks != 1)) {
        return std::nullopt;
    }
    if ((division & 0x8000) != 0 || division == 0) return std::nullopt;  // SMPTE, or no ticks

    SongTally tally;
    std::uint32_t tracksRead = 0;
    while (tracksRead < declaredTracks) {
        auto id = readBytes(file, 4);
        auto length = readBigEndian(file, 4);
        if (!id || !length) return std::nullopt;
        auto body = readBytes(file, *length);
        if (!body) return std::nullopt;
        if (hasId(*id, "MTrk")) {
            const std::size_t tempoCount = tally.tempoChanges.size();
            if (!readTrack(Cursor{*body}, tally)) return std::nullopt;
            if (tally.tempoChanges.size() > tempoCount) tally.tempoRunStarts.push_back(tempoCount);
            ++tracksRead;
        } else if (std::any_of(id->begin(), id->end(), [](std::uint8_t c) { return c >= 0x80; })) {
            return std::nullopt;  // not a chunk header: the file is out of step
        }
    }

    MidiFileInfo info;
    info.format = static_cast<int>(format);
    info.trackCount = static_cast<int>(declaredTracks);
    info.ticksPerQuarter = static_cast<int>(division);
    info.lastTick = tally.lastTick;
    mergeTempoRuns(tally.tempoChanges, std::move(tally.tempoRunStarts));
    info.durationSeconds = secondsAtTick(tally.lastTick, tally.tempoChanges, info.ticksPerQuarter);
    info.noteOnCount = tally.noteOnCount;
    return info;
}

std::optional<MidiFileInfo> readMidiFileAt(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kMaxMidiFileBytes) return std::nullopt;

    std::ifstream stream(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        return std::nullopt;
    }
    return readMidiFile(bytes);
}

}  // namespace player
