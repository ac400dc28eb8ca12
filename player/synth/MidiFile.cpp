// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "MidiFile.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <limits>
#include <queue>
#include <system_error>
#include <utility>

#include "MidiControllers.h"
#include "RegularFile.h"
#include "TimeValues.h"

namespace horatell::player {

namespace {

constexpr std::uint32_t kDefaultMicrosPerQuarter = 500000;

// Every event takes at least two bytes and adds at most 0x0FFFFFFF ticks, so no tick sum of
// a file under the size cap overflows, and every tick stays exact as a double.
static_assert(kMaxMidiFileBytes / 2 * 0x0FFFFFFFull < (std::uint64_t{1} << 53));

// A read position inside one bounded stretch of the file; every read checks the bound.
struct Cursor {
    std::span<const std::uint8_t> bytes;
    std::size_t pos = 0;
};

std::size_t remaining(const Cursor& cursor) {
    return cursor.bytes.size() - cursor.pos;
}

std::optional<std::uint8_t> readByte(Cursor& cursor) {
    if (remaining(cursor) == 0) return std::nullopt;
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

std::optional<std::uint32_t> readLittleEndian32(Cursor& cursor) {
    auto bytes = readBytes(cursor, 4);
    if (!bytes) return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | (*bytes)[static_cast<std::size_t>(i)];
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

int channelDataLength(std::uint8_t status) {
    const std::uint8_t kind = status & 0xF0;
    return (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
}

// Data bytes after a system common or real-time status; -1 where the length is unknown.
int systemDataLength(std::uint8_t status) {
    switch (status) {
        case 0xF1:  // time code quarter frame
        case 0xF3:  // song select
            return 1;
        case 0xF2:  // song position
            return 2;
        case 0xF4:
        case 0xF5:
            return -1;  // undefined
        default:
            return 0;  // tune request and the real-time messages
    }
}

enum class EventKind : std::uint8_t { Channel, Tempo, Sysex, Other, EndOfTrack };

struct TrackEvent {
    std::uint64_t tick = 0;
    // Set Tempo: microseconds per quarter. Sysex: where its message (without F0 and the
    // closing F7) starts in the file.
    std::uint32_t value = 0;
    std::uint32_t sysexLength = 0;
    EventKind kind = EventKind::Other;
    std::uint8_t status = 0;
    std::uint8_t data[2] = {0, 0};
};

// Walks the events of one track chunk, holding the next one once read. Offsets into the
// file keep it small: a file of 16 MB may hold a million tracks.
struct TrackReader {
    std::uint32_t pos = 0;
    std::uint32_t end = 0;
    std::uint64_t tick = 0;
    std::uint8_t runningStatus = 0;  // 0: none in effect
    bool ended = false;
    bool hasNext = false;
    TrackEvent next;
};

std::optional<TrackEvent> decodeEvent(std::span<const std::uint8_t> file, TrackReader& track) {
    Cursor cursor{file.first(track.end), track.pos};
    auto delta = readVarLen(cursor);
    auto first = readByte(cursor);
    if (!delta || !first) return std::nullopt;
    TrackEvent event;
    event.tick = track.tick + *delta;

    std::uint8_t status = *first;
    bool firstIsData = false;
    if (status < 0x80) {
        if (track.runningStatus == 0) return std::nullopt;
        status = track.runningStatus;
        firstIsData = true;
    }
    if (status < 0xF0) {
        int have = 0;
        if (firstIsData) event.data[have++] = *first;
        while (have < channelDataLength(status)) {
            auto byte = readByte(cursor);
            if (!byte || *byte >= 0x80) return std::nullopt;
            event.data[have++] = *byte;
        }
        track.runningStatus = status;
        event.kind = EventKind::Channel;
        event.status = status;
    } else if (status == 0xFF) {
        // Meta events leave running status alone: files in the wild rely on it.
        auto type = readByte(cursor);
        auto length = readVarLen(cursor);
        if (!type || !length) return std::nullopt;
        auto payload = readBytes(cursor, *length);
        if (!payload) return std::nullopt;
        if (*type == 0x2F) {
            event.kind = EventKind::EndOfTrack;
        } else if (*type == 0x51 && *length == 3) {
            const auto& p = *payload;
            event.value = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
            // A tempo of zero would stop time; it is skipped like a tempo of the wrong length.
            if (event.value != 0) event.kind = EventKind::Tempo;
        }
    } else if (status == 0xF0 || status == 0xF7) {
        auto length = readVarLen(cursor);
        if (!length) return std::nullopt;
        auto payload = readBytes(cursor, *length);
        if (!payload) return std::nullopt;
        // Only a whole message goes to the synthesizer: F7 escapes and messages split into
        // packets are skipped.
        if (status == 0xF0 && !payload->empty() && payload->back() == 0xF7) {
            event.kind = EventKind::Sysex;
            event.value = static_cast<std::uint32_t>(payload->data() - file.data());
            event.sysexLength = static_cast<std::uint32_t>(payload->size() - 1);
        }
    } else {
        const int length = systemDataLength(status);
        if (length < 0) return std::nullopt;
        for (int i = 0; i < length; ++i) {
            auto byte = readByte(cursor);
            if (!byte || *byte >= 0x80) return std::nullopt;
        }
    }
    track.pos = static_cast<std::uint32_t>(cursor.pos);
    track.tick = event.tick;
    return event;
}

// Reads the track's next event, End of Track included; false once the track has ended or
// an event does not decode.
bool advance(std::span<const std::uint8_t> file, TrackReader& track) {
    track.hasNext = false;
    if (track.ended) return false;
    std::optional<TrackEvent> event = decodeEvent(file, track);
    if (!event || event->kind == EventKind::EndOfTrack) track.ended = true;
    if (event) {
        track.next = *event;
        track.hasNext = true;
    }
    return track.hasNext;
}

struct TempoChange {
    std::uint64_t tick = 0;
    std::uint32_t microsPerQuarter = kDefaultMicrosPerQuarter;
};

// Seconds at ticks asked for in increasing order, walking the tempo map once.
class TempoClock {
public:
    // ticksPerSecond > 0: SMPTE division, where tempo changes do not count.
    TempoClock(const std::vector<TempoChange>& changes, double ticksPerQuarter,
               double ticksPerSecond)
        : changes_(changes), ticksPerQuarter_(ticksPerQuarter), ticksPerSecond_(ticksPerSecond) {}

    double secondsAt(std::uint64_t tick) {
        if (ticksPerSecond_ > 0) return static_cast<double>(tick) / ticksPerSecond_;
        while (next_ < changes_.size() && changes_[next_].tick <= tick) {
            segmentSeconds_ += secondsOver(changes_[next_].tick - segmentTick_);
            segmentTick_ = changes_[next_].tick;
            microsPerQuarter_ = changes_[next_].microsPerQuarter;
            ++next_;
        }
        return segmentSeconds_ + secondsOver(tick - segmentTick_);
    }

private:
    double secondsOver(std::uint64_t ticks) const {
        return static_cast<double>(ticks) * microsPerQuarter_ / ticksPerQuarter_ / 1e6;
    }

    const std::vector<TempoChange>& changes_;
    double ticksPerQuarter_;
    double ticksPerSecond_;
    std::size_t next_ = 0;
    std::uint64_t segmentTick_ = 0;
    double segmentSeconds_ = 0.0;
    std::uint32_t microsPerQuarter_ = kDefaultMicrosPerQuarter;
};

std::uint64_t framesAt(double seconds) {
    const double frames = std::round(seconds * kSongFrameRate);
    return frames >= static_cast<double>(kMaxSongFrames) ? kMaxSongFrames
                                                         : static_cast<std::uint64_t>(frames);
}

// Builds the event list in time order: appends, waits in frames, and merges a program
// change, channel pressure or pitch bend into one of the same kind on the same channel at
// the same frame, when nothing else for that channel and no system exclusive message came
// between (a flood of them at one tick costs the synthesizer one call, and the list one
// event). A note-on right after one of the same key merges in the same way, where the
// channel plays notes plainly (no sustain, sostenuto or legato pedal down, not in mono
// mode): each note-on of a key releases the voice before, so of a flood at one frame only
// the last is heard, and 200,000 of them kept a song silent for 2.5 s. A system exclusive
// message right after the same one at the same frame is dropped, and a GM or GM2 System
// On for every device (a reset of the whole synth, 0.1 ms of work) takes the place of the
// GM mode messages right before it at the same frame, whose effect it undoes.
// Nothing merges across a system exclusive message: it may reset the synth (GM System On
// does, on FluidSynth), and what came after it must then act after it.
class EventListWriter {
public:
    explicit EventListWriter(MidiSong& song) : song_(song) {}

    void addChannel(std::uint64_t frame, std::uint8_t status, std::uint8_t data1,
                    std::uint8_t data2) {
        const int channel = status & 0x0F;
        const std::uint8_t kind = status & 0xF0;
        if (kind == 0x90 && data2 == 0) status = 0x80 | channel;  // note-on of velocity 0
        if (kind == 0xB0) noteController(channel, data1, data2);
        if (kind == 0xC0) notePreset(songPreset(channel == 9, bankMsb_[channel], data1));
        const bool noteOn = (status & 0xF0) == 0x90;
        const bool mergeable =
            kind == 0xC0 || kind == 0xD0 || kind == 0xE0 || (noteOn && !holding_[channel].any());
        if (mergeable && lastOfChannel_[channel] && lastFrameOfChannel_[channel] == frame) {
            SongEvent& last = song_.events[*lastOfChannel_[channel]];
            if (last.status == status && (!noteOn || last.data[0] == data1)) {
                last.data[0] = data1;
                last.data[1] = data2;
                return;
            }
        }
        append(frame, {0, status, {data1, data2, 0}});
        lastOfChannel_[channel] = song_.events.size() - 1;
        lastFrameOfChannel_[channel] = frame;
    }

    void addSysex(std::uint64_t frame, std::span<const std::uint8_t> message) {
        for (auto& last : lastOfChannel_) last.reset();
        // Right after the same message at the same frame: sent again, it would change
        // nothing, so a flood of one message costs one. Two different resets are both
        // kept: the synth need not take both for resets (FluidSynth ignores GS Reset).
        if (!song_.events.empty() && song_.events.back().status == kSysexStatus &&
            lastFrame_ == frame && std::ranges::equal(lastSysex_, message)) {
            return;
        }
        if (resetsEverything(message)) {
            while (lastFrame_ == frame && !song_.events.empty() &&
                   song_.events.back().status == kSysexStatus && isGmMode(lastStoredSysex())) {
                lastFrame_ -= song_.events.back().waitFrames;
                song_.events.pop_back();
                song_.sysexBytes.resize(song_.sysexStarts.back());
                song_.sysexStarts.pop_back();
            }
        }
        lastSysex_ = message;
        const auto number = static_cast<std::uint32_t>(song_.sysexStarts.size());
        song_.sysexStarts.push_back(static_cast<std::uint32_t>(song_.sysexBytes.size()));
        song_.sysexBytes.insert(song_.sysexBytes.end(), message.begin(), message.end());
        append(frame,
               {0,
                kSysexStatus,
                {static_cast<std::uint8_t>(number >> 16), static_cast<std::uint8_t>(number >> 8),
                 static_cast<std::uint8_t>(number)}});
    }

    void finish() {
        song_.sysexStarts.push_back(static_cast<std::uint32_t>(song_.sysexBytes.size()));
    }

private:
    // General MIDI System On (1), Off (2) or GM2 System On (3), for any device.
    static bool isGmMode(std::span<const std::uint8_t> message) {
        return message.size() == 4 && message[0] == 0x7E && message[2] == 0x09 &&
               message[3] >= 0x01 && message[3] <= 0x03;
    }
    // The message of the last system exclusive event, which is the last one stored.
    std::span<const std::uint8_t> lastStoredSysex() const {
        return std::span(song_.sysexBytes).subspan(song_.sysexStarts.back());
    }
    // GM or GM2 System On for every device: the synth resets all it holds.
    static bool resetsEverything(std::span<const std::uint8_t> message) {
        return isGmMode(message) && message[1] == 0x7F && message[3] != 0x02;
    }

    // What stops a note-on from releasing the voice of the same key before it: a pedal
    // down, or mono mode (bits in this order).
    enum Holding { SustainDown, SostenutoDown, LegatoDown, MonoMode, HoldingCount };

    void noteController(int channel, std::uint8_t number, std::uint8_t value) {
        const bool down = value >= 64;
        switch (number) {
            case midi::BankSelectMsb:
                bankMsb_[channel] = value;
                break;
            case midi::Sustain:
                holding_[channel].set(SustainDown, down);
                break;
            case midi::Sostenuto:
                holding_[channel].set(SostenutoDown, down);
                break;
            case midi::Legato:
                holding_[channel].set(LegatoDown, down);
                break;
            case midi::MonoOn:
                holding_[channel].set(MonoMode);
                break;
            case midi::PolyOn:
                holding_[channel].reset(MonoMode);
                break;
            default:
                break;
        }
    }

    void notePreset(std::uint16_t preset) {
        if (!presetSeen_[preset]) song_.presets.push_back(preset);
        presetSeen_[preset] = true;
    }

    void append(std::uint64_t frame, SongEvent event) {
        constexpr std::uint64_t kLongestWait = std::numeric_limits<std::uint32_t>::max();
        std::uint64_t wait = frame - lastFrame_;
        for (; wait > kLongestWait; wait -= kLongestWait) {
            song_.events.push_back({static_cast<std::uint32_t>(kLongestWait), kPauseStatus, {}});
        }
        event.waitFrames = static_cast<std::uint32_t>(wait);
        song_.events.push_back(event);
        lastFrame_ = frame;
    }

    MidiSong& song_;
    std::uint64_t lastFrame_ = 0;
    std::span<const std::uint8_t> lastSysex_;
    std::optional<std::size_t> lastOfChannel_[16];
    std::uint64_t lastFrameOfChannel_[16] = {};
    std::uint8_t bankMsb_[16] = {};
    // Resets and Reset All Controllers may lift what is noted here; it stays noted, which
    // only merges less.
    std::bitset<HoldingCount> holding_[16];
    std::vector<bool> presetSeen_ = std::vector<bool>(1 << 15);
};

MidiReading refuse(std::string why) {
    return MidiReading{std::nullopt, std::move(why)};
}

// A RIFF MIDI file wraps a Standard MIDI File in its "data" chunk.
std::span<const std::uint8_t> unwrapRiff(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 12 || !hasId(bytes.first(4), "RIFF") ||
        !hasId(bytes.subspan(8, 4), "RMID")) {
        return bytes;
    }
    Cursor riff{bytes, 12};
    while (remaining(riff) >= 8) {
        auto id = readBytes(riff, 4);
        auto length = readLittleEndian32(riff);
        if (hasId(*id, "data")) {
            return riff.bytes.subspan(riff.pos, std::min<std::size_t>(*length, remaining(riff)));
        }
        if (!readBytes(riff, *length + (*length & 1))) break;
    }
    return bytes;
}

}  // namespace

std::span<const std::uint8_t> MidiSong::sysex(const SongEvent& event) const {
    const std::size_t number =
        (std::size_t{event.data[0]} << 16) | (std::size_t{event.data[1]} << 8) | event.data[2];
    return std::span(sysexBytes)
        .subspan(sysexStarts[number], sysexStarts[number + 1] - sysexStarts[number]);
}

MidiReading readMidiFile(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kMaxMidiFileBytes) return refuse("larger than 16 MB");
    Cursor file{unwrapRiff(bytes)};
    auto headerId = readBytes(file, 4);
    if (!headerId || !hasId(*headerId, "MThd")) return refuse("not a MIDI file");
    auto headerLength = readBigEndian(file, 4);
    if (!headerLength || *headerLength < 6) return refuse("header shorter than 6 bytes");
    auto headerBody = readBytes(file, *headerLength);
    if (!headerBody) return refuse("header runs past the end of the file");

    Cursor header{*headerBody};
    const std::uint32_t format = *readBigEndian(header, 2);
    readBigEndian(header, 2);  // the track count: every track chunk present is read
    const std::uint32_t division = *readBigEndian(header, 2);
    if (format > 2) return refuse("unknown format " + std::to_string(format));
    double ticksPerSecond = 0.0;
    if ((division & 0x8000) != 0) {
        // SMPTE: frames per second (negative, 29 standing for 29.97) times ticks per frame.
        const int framesPerSecond = 256 - static_cast<int>(division >> 8);
        const int ticksPerFrame = static_cast<int>(division & 0xFF);
        if (ticksPerFrame == 0) return refuse("no ticks per frame");
        ticksPerSecond = (framesPerSecond == 29 ? 29.97 : framesPerSecond) * ticksPerFrame;
    } else if (division == 0) {
        return refuse("no ticks per quarter note");
    }

    const std::span<const std::uint8_t> bytesRead = file.bytes;
    std::vector<TrackReader> tracks;
    while (remaining(file) >= 8) {
        auto id = *readBytes(file, 4);
        const std::uint32_t length = *readBigEndian(file, 4);
        if (hasId(id, "MTrk")) {
            std::size_t body = std::min<std::size_t>(length, remaining(file));
            // A track that stops a few bytes short of the end of the file reads on to it.
            if (remaining(file) - body < 8) body = remaining(file);
            TrackReader track;
            track.pos = static_cast<std::uint32_t>(file.pos);
            track.end = static_cast<std::uint32_t>(file.pos + body);
            tracks.push_back(track);
            readBytes(file, body);
        } else if (std::any_of(id.begin(), id.end(), [](std::uint8_t c) { return c >= 0x80; }) ||
                   !readBytes(file, length)) {
            break;  // not a chunk header, or a chunk past the end: nothing more to read
        }
    }
    if (tracks.empty()) return refuse("no track");

    MidiSong song;
    song.format = static_cast<int>(format);
    song.trackCount = static_cast<int>(tracks.size());
    song.smpteDivision = ticksPerSecond > 0;

    // First pass: the tempo map, where each track starts, and how much to hold.
    std::vector<TempoChange> tempoChanges;
    std::size_t storedEvents = 0;
    std::size_t sysexCount = 0;
    std::size_t sysexBytes = 0;
    std::uint64_t patternStart = 0;
    for (TrackReader& track : tracks) {
        track.tick = patternStart;
        TrackReader reader = track;
        while (advance(bytesRead, reader)) {
            const TrackEvent& event = reader.next;
            song.lastTick = std::max(song.lastTick, event.tick);
            switch (event.kind) {
                case EventKind::Channel:
                    ++storedEvents;
                    if ((event.status & 0xF0) == 0x90 && event.data[1] != 0) ++song.noteOnCount;
                    break;
                case EventKind::Tempo:
                    tempoChanges.push_back({event.tick, event.value});
                    break;
                case EventKind::Sysex:
                    ++storedEvents;
                    ++sysexCount;
                    sysexBytes += event.sysexLength;
                    break;
                default:
                    break;
            }
        }
        if (format == 2) patternStart = reader.tick;  // the next pattern follows this one
    }
    if (song.noteOnCount == 0) return refuse("no notes");

    // Within a track the changes are in order; at equal ticks the later track's one holds.
    std::stable_sort(tempoChanges.begin(), tempoChanges.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    TempoClock clock(tempoChanges, division & 0x7FFF, ticksPerSecond);
    // A length the player cannot show would reach the screen wrapped; such a song has
    // nothing sensible to play anyway (a 40-byte file can last 140 years).
    if (TempoClock(tempoChanges, division & 0x7FFF, ticksPerSecond).secondsAt(song.lastTick) >
        kLongestShownSeconds) {
        return refuse("longer than the player can show (596523 hours)");
    }

    // Second pass: every track's events merged in time order (track order at equal ticks).
    song.events.reserve(storedEvents + kMaxSongFrames / std::numeric_limits<std::uint32_t>::max());
    song.sysexStarts.reserve(sysexCount + 1);
    song.sysexBytes.reserve(sysexBytes);
    const auto later = [&tracks](std::uint32_t a, std::uint32_t b) {
        return std::pair(tracks[a].next.tick, a) > std::pair(tracks[b].next.tick, b);
    };
    std::priority_queue<std::uint32_t, std::vector<std::uint32_t>, decltype(later)> order(later);
    for (std::uint32_t i = 0; i < tracks.size(); ++i) {
        if (advance(bytesRead, tracks[i])) order.push(i);
    }
    EventListWriter writer(song);
    while (!order.empty()) {
        const std::uint32_t index = order.top();
        order.pop();
        TrackReader& track = tracks[index];
        // A track's events go straight in while they come before every other track's.
        do {
            const TrackEvent& event = track.next;
            if (event.kind == EventKind::Channel) {
                writer.addChannel(framesAt(clock.secondsAt(event.tick)), event.status,
                                  event.data[0], event.data[1]);
            } else if (event.kind == EventKind::Sysex) {
                writer.addSysex(framesAt(clock.secondsAt(event.tick)),
                                bytesRead.subspan(event.value, event.sysexLength));
            }
        } while (advance(bytesRead, track) && (order.empty() || !later(index, order.top())));
        if (track.hasNext) order.push(index);
    }
    writer.finish();
    song.durationSeconds = clock.secondsAt(song.lastTick);
    song.endFrame = framesAt(song.durationSeconds);
    return MidiReading{std::move(song), {}};
}

MidiReading readMidiFileAt(const std::string& path) {
    // Opened without waiting: a named pipe or a device in a song's place is refused.
    const auto bytes = toolkit::readRegularFile(path, kMaxMidiFileBytes);
    if (!bytes) return refuse("not a readable regular file of at most 16 MB");
    return readMidiFile(*bytes);
}

}  // namespace horatell::player
