// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The FluidSynth engine with the real synthesizer and the small General MIDI soundfont,
// on songs the test writes. A stand-in for the sound device paces the frames in real
// time and records how loud each block was.
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "FluidSynthEngineFactory.h"
#include "SilentPcmSink.h"
#include "SoundFontChoice.h"

using namespace horatell;

using Bytes = std::vector<std::uint8_t>;
Q_DECLARE_METATYPE(Bytes)

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const char* const kSmallFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
// Block peaks in 16-bit units. The synth's notes peak in the hundreds; its silence is
// dither noise of a few units, and a reverb's last echo dies away below 50 (-56 dB).
constexpr int kAudible = 200;
constexpr int kInaudible = 50;

// What reached the device: the loudest sample of every block, one list per time the
// device was opened, and when the first audible frame arrived.
struct Tally {
    std::mutex lock;
    std::vector<std::vector<int>> openings;
    Clock::time_point firstSound;
    bool sounded = false;
    std::optional<Clock::time_point> firstAudible;  // the first block louder than kAudible
    std::atomic<std::int64_t> frames{0};

    std::vector<int> peaks(std::size_t opening) {
        std::lock_guard guard(lock);
        return opening < openings.size() ? openings[opening] : std::vector<int>();
    }
    std::size_t openCount() {
        std::lock_guard guard(lock);
        return openings.size();
    }
};

class TallySink : public sound::PcmSink {
public:
    TallySink(std::shared_ptr<Tally> tally, bool deviceExists)
        : tally_(std::move(tally)), deviceExists_(deviceExists) {}
    bool open(int rate, int channels) override {
        if (!deviceExists_) {
            return false;
        }
        std::lock_guard guard(tally_->lock);
        tally_->openings.emplace_back();
        channels_ = channels;
        return pace_.open(rate, channels);
    }
    bool write(std::span<const std::int16_t> interleaved) override {
        int peak = 0;
        for (std::int16_t sample : interleaved) {
            peak = std::max(peak, std::abs(int(sample)));
        }
        {
            std::lock_guard guard(tally_->lock);
            tally_->openings.back().push_back(peak);
            if (peak > 0 && !tally_->sounded) {
                tally_->sounded = true;
                tally_->firstSound = Clock::now();
            }
            if (peak > kAudible && !tally_->firstAudible) tally_->firstAudible = Clock::now();
        }
        tally_->frames += std::int64_t(interleaved.size()) / channels_;
        return pace_.write(interleaved);
    }
    void drain() override { pace_.drain(); }
    void discard() override { pace_.discard(); }
    std::size_t heldFrames() override { return pace_.heldFrames(); }
    void close() override { pace_.close(); }

private:
    std::shared_ptr<Tally> tally_;
    bool deviceExists_;
    int channels_ = 2;
    sound::SilentPcmSink pace_;
};

// A format 0 Standard MIDI File at 480 ticks per quarter from (tick, message) pairs;
// the track ends at `endTick`.
struct Event {
    std::uint32_t tick;
    Bytes message;
};

Bytes midiSong(std::vector<Event> events, std::uint32_t endTick) {
    events.push_back({endTick, {0xff, 0x2f, 0x00}});
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.tick < b.tick; });
    Bytes track;
    std::uint32_t now = 0;
    for (const Event& event : events) {
        std::uint32_t delta = event.tick - now;
        now = event.tick;
        Bytes quantity{std::uint8_t(delta & 0x7f)};
        while ((delta >>= 7) != 0) {
            quantity.insert(quantity.begin(), std::uint8_t(0x80 | (delta & 0x7f)));
        }
        track.insert(track.end(), quantity.begin(), quantity.end());
        track.insert(track.end(), event.message.begin(), event.message.end());
    }
    Bytes file{'M', 'T', 'h', 'd',      0,          0,   0,   6,   0,
               0,   0,   1,   480 >> 8, 480 & 0xff, 'M', 'T', 'r', 'k'};
    const auto size = std::uint32_t(track.size());
    for (int shift = 24; shift >= 0; shift -= 8) {
        file.push_back(std::uint8_t(size >> shift));
    }
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

Bytes tempo(std::uint32_t microsecondsPerQuarter) {
    return {0xff,
            0x51,
            0x03,
            std::uint8_t(microsecondsPerQuarter >> 16),
            std::uint8_t(microsecondsPerQuarter >> 8),
            std::uint8_t(microsecondsPerQuarter)};
}
Bytes noteOn(int key) {
    return {0x90, std::uint8_t(key), 100};
}
Bytes noteOff(int key) {
    return {0x80, std::uint8_t(key), 0};
}

// Three piano notes, the last at a slower tempo: 1.0 s + 0.75 s.
Bytes shortSong() {
    return midiSong({{0, tempo(500000)},
                     {0, {0xc0, 0}},
                     {0, noteOn(60)},
                     {480, noteOff(60)},
                     {480, noteOn(64)},
                     {960, noteOff(64)},
                     {960, tempo(750000)},
                     {960, noteOn(67)},
                     {1440, noteOff(67)}},
                    1440);
}
constexpr double kShortSongSeconds = 1.75;

// One chord held for 20 s, by default on an organ.
Bytes longChord(int program = 19) {
    return midiSong(
        {{0, {0xc0, std::uint8_t(program)}}, {0, noteOn(48)}, {0, noteOn(55)}, {0, noteOn(60)}},
        480 * 40);
}

// Half a second of nothing, then a note.
Bytes lateNote() {
    return midiSong({{480, noteOn(72)}, {960, noteOff(72)}}, 960);
}

// Sanitizers' shadow memory swamps any measure of resident memory.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

void wait(std::chrono::milliseconds span) {
    std::this_thread::sleep_for(span);
}

long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    return 0;
}

// An output with a settable delay, as a network sink has: it starts playing at the first
// frame written and holds up to `delay` of frames ahead; write blocks beyond that. It
// notes when each block will be heard, and forgets what a discard drops unheard.
struct Timeline {
    std::mutex lock;
    std::vector<std::pair<Clock::time_point, int>> heardBlocks;  // when, and how loud

    // When the first block louder than `peak` is heard at or after `from`.
    std::optional<Clock::time_point> firstLoud(Clock::time_point from, int peak) {
        std::lock_guard guard(lock);
        for (const auto& [when, loudness] : heardBlocks) {
            if (when >= from && loudness > peak) return when;
        }
        return std::nullopt;
    }
};

class DelaySink : public sound::PcmSink {
public:
    DelaySink(std::shared_ptr<Timeline> timeline, std::chrono::milliseconds delay)
        : timeline_(std::move(timeline)), delay_(delay) {}
    bool open(int rate, int channels) override {
        rate_ = rate;
        channels_ = channels;
        playedBy_ = Clock::now();
        return true;
    }
    bool write(std::span<const std::int16_t> interleaved) override {
        int peak = 0;
        for (std::int16_t sample : interleaved) peak = std::max(peak, std::abs(int(sample)));
        const auto start = std::max(Clock::now(), playedBy_);
        const auto frames = std::int64_t(interleaved.size()) / channels_;
        playedBy_ = start + std::chrono::duration_cast<Clock::duration>(
                                std::chrono::duration<double>(double(frames) / rate_));
        {
            std::lock_guard guard(timeline_->lock);
            timeline_->heardBlocks.emplace_back(start, peak);
        }
        std::this_thread::sleep_until(playedBy_ - delay_);
        return true;
    }
    void drain() override { std::this_thread::sleep_until(playedBy_); }
    void discard() override {
        const auto now = Clock::now();
        std::lock_guard guard(timeline_->lock);
        auto& blocks = timeline_->heardBlocks;
        blocks.erase(std::remove_if(blocks.begin(), blocks.end(),
                                    [now](const auto& block) { return block.first > now; }),
                     blocks.end());
        playedBy_ = now;
    }
    std::size_t heldFrames() override {
        const std::chrono::duration<double> ahead = playedBy_ - Clock::now();
        return ahead.count() > 0 ? std::size_t(ahead.count() * rate_) : 0;
    }
    void close() override {}

private:
    std::shared_ptr<Timeline> timeline_;
    std::chrono::milliseconds delay_;
    int rate_ = 44100;
    int channels_ = 2;
    Clock::time_point playedBy_;
};

double secondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Songs of one track at 480 ticks per quarter, as fast to write as the reader to read.
Bytes oneTrackSong(const Bytes& events) {
    Bytes file{'M', 'T', 'h', 'd',      0,          0,   0,   6,   0,
               0,   0,   1,   480 >> 8, 480 & 0xff, 'M', 'T', 'r', 'k'};
    const auto size = std::uint32_t(events.size() + 4);
    for (int shift = 24; shift >= 0; shift -= 8) file.push_back(std::uint8_t(size >> shift));
    file.insert(file.end(), events.begin(), events.end());
    file.insert(file.end(), {0x00, 0xff, 0x2f, 0x00});
    return file;
}

// At one tick: program changes cycling over 16 channels.
Bytes programChangeFlood(int count) {
    Bytes events;
    for (int i = 0; i < count; ++i) {
        events.insert(events.end(), {0, std::uint8_t(0xc0 | (i % 16)), std::uint8_t(i % 128)});
    }
    events.insert(events.end(), {0, 0x90, 60, 100, 0x83, 0x60, 0x80, 60, 0});
    return oneTrackSong(events);
}

// At one tick, on one channel: a program change before every note, none of them merged.
Bytes programAndNoteFlood(int pairs) {
    Bytes events;
    for (int i = 0; i < pairs; ++i) {
        events.insert(events.end(),
                      {0, 0xc0, std::uint8_t(i % 128), 0, 0x90, std::uint8_t(36 + i % 60), 100});
    }
    events.insert(events.end(), {0x83, 0x60, 0xb0, 123, 0});
    return oneTrackSong(events);
}

// At one tick: notes cycling over the keyboard (or all of one key), by running status.
Bytes noteFlood(int count, bool oneKey = false) {
    Bytes events{0, 0x90, 60, 100};
    for (int i = 1; i < count; ++i) {
        events.insert(events.end(), {0, std::uint8_t(oneKey ? 60 : i % 128), 100});
    }
    events.insert(events.end(), {0x83, 0x60, 0xb0, 123, 0});
    return oneTrackSong(events);
}

// At one tick: General MIDI System On and Off in turn, each a reset of the synth (none of
// them the same as the one before, so none is dropped).
Bytes sysexFlood(int count) {
    Bytes events;
    for (int i = 0; i < count; ++i) {
        events.insert(events.end(), {0, 0xf0, 5, 0x7e, 0x7f, 0x09, std::uint8_t(1 + i % 2), 0xf7});
    }
    events.insert(events.end(), {0, 0x90, 60, 100, 0x83, 0x60, 0x80, 60, 0});
    return oneTrackSong(events);
}

}  // namespace

class TestFluidSynthEngine : public QObject {
    Q_OBJECT

private:
    QTemporaryDir programFolder_;
    QTemporaryDir songs_;
    std::shared_ptr<Tally> tally_;
    std::unique_ptr<player::FluidSynthEngineFactory> factory_;

    std::string writeSong(const QString& name, const Bytes& bytes) {
        const std::string path = songs_.filePath(name).toStdString();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }

    std::shared_ptr<player::MediaEngine> engineWith(const Bytes& song) {
        auto engine = factory_->create();
        if (engine && !engine->load(writeSong("song.mid", song))) {
            engine.reset();
        }
        return engine;
    }

    sound::PcmSinkFactory tallyOutput(bool deviceExists) {
        return [tally = tally_, deviceExists] {
            return std::make_unique<TallySink>(tally, deviceExists);
        };
    }

private slots:
    void initTestCase() {
        if (!QFile::exists(kSmallFont)) {
            QSKIP("the small General MIDI soundfont is not installed");
        }
        QVERIFY(programFolder_.isValid() && songs_.isValid());
        // The program folder's own soundfont wins over the system's (large) one.
        QVERIFY(QFile::link(kSmallFont, programFolder_.filePath("TimGM6mb.sf2")));
    }

    void init() {
        tally_ = std::make_shared<Tally>();
        factory_ = std::make_unique<player::FluidSynthEngineFactory>(
            programFolder_.path().toStdString(), tallyOutput(true), player::systemSoundFonts());
    }

    void cleanup() { factory_.reset(); }

    void soundFontChoice() {
        QTemporaryDir folder;
        const QByteArray soundFont("RIFF\x10\0\0\0sfbkLIST", 16);
        auto put = [&](const QString& name, const QByteArray& bytes) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        put("b.sf2", soundFont);
        put("A.SF3", soundFont);
        put("a.sf2", "not a soundfont at all");
        put("0.txt", soundFont);
        const std::vector<std::string> candidates = player::soundFontCandidates(
            folder.path().toStdString(), {kSmallFont, "/nonexistent/x.sf2"});
        const std::vector<std::string> expected = {folder.filePath("A.SF3").toStdString(),
                                                   folder.filePath("b.sf2").toStdString(),
                                                   kSmallFont};
        QVERIFY(candidates == expected);
    }

    void refusesUnplayableFiles_data() {
        QTest::addColumn<Bytes>("bytes");
        const Bytes song = shortSong();
        QTest::newRow("missing") << Bytes();
        QTest::newRow("empty") << Bytes{};
        QTest::newRow("garbage") << Bytes(3000, 0x5a);
        QTest::newRow("truncated") << Bytes(song.begin(), song.begin() + song.size() / 2);
        QTest::newRow("a wave file") << Bytes{'R', 'I', 'F', 'F', 36, 0, 0, 0, 'W', 'A', 'V', 'E',
                                              'f', 'm', 't', ' ', 16, 0, 0, 0, 1,   0,   1,   0};
    }

    void refusesUnplayableFiles() {
        QFETCH(Bytes, bytes);
        auto engine = factory_->create();
        QVERIFY(engine);
        const std::string path = QTest::currentDataTag() == QByteArray("missing")
                                     ? songs_.filePath("absent.mid").toStdString()
                                     : writeSong("bad.mid", bytes);
        QVERIFY(!engine->load(path));
        QVERIFY(!engine->play());
        QCOMPARE(engine->duration(), 0.0);
        QCOMPARE(tally_->openCount(), std::size_t(0));
    }

    void withoutSoundFontRefusesEveryFile() {
        QTemporaryDir emptyFolder;
        player::FluidSynthEngineFactory factory(emptyFolder.path().toStdString(), tallyOutput(true),
                                                {});
        auto engine = factory.create();
        QVERIFY(engine);
        QVERIFY(!engine->load(writeSong("good.mid", shortSong())));
    }

    void loadsStoppedAtTheBeginning() {
        auto engine = engineWith(shortSong());
        QVERIFY(engine);
        QVERIFY(qAbs(engine->duration() - kShortSongSeconds) < 0.001);
        wait(200ms);
        QCOMPARE(engine->position(), 0.0);
        QCOMPARE(tally_->frames.load(), std::int64_t(0));
    }

    void positionFollowsThePlaying_data() {
        QTest::addColumn<bool>("deviceExists");
        QTest::newRow("through the device") << true;
        QTest::newRow("no device: silent output") << false;
    }

    // The position runs in real time, freezes on Stop, resumes on Run, passes the
    // duration at the song's end and keeps growing after the synthesizer has finished.
    void positionFollowsThePlaying() {
        QFETCH(bool, deviceExists);
        factory_ = std::make_unique<player::FluidSynthEngineFactory>(
            programFolder_.path().toStdString(), tallyOutput(deviceExists),
            player::systemSoundFonts());
        auto engine = engineWith(shortSong());
        QVERIFY(engine);
        engine->stop();  // harmless before playing
        QElapsedTimer clock;
        clock.start();
        QVERIFY(engine->play());
        QVERIFY(engine->play());  // harmless while playing
        wait(800ms);
        const double early = engine->position();
        QVERIFY2(qAbs(early - clock.elapsed() / 1000.0) < 0.15, qPrintable(QString::number(early)));

        engine->stop();
        const double stopped = engine->position();
        QVERIFY(stopped >= early - 0.01);
        wait(400ms);
        engine->stop();
        QCOMPARE(engine->position(), stopped);

        clock.restart();
        QVERIFY(engine->play());
        while (engine->position() < engine->duration() && clock.elapsed() < 3000) {
            wait(20ms);
        }
        const double remaining = kShortSongSeconds - stopped;
        QVERIFY2(qAbs(clock.elapsed() / 1000.0 - remaining) < 0.15,
                 qPrintable(QString("reached the end after %1 s of %2 s")
                                .arg(clock.elapsed() / 1000.0)
                                .arg(remaining)));
        if (deviceExists) {
            const std::vector<int> peaks = tally_->peaks(1);
            QVERIFY(
                std::any_of(peaks.begin(), peaks.end(), [](int peak) { return peak > kAudible; }));
        }
        // The synthesizer finishes a few seconds after the last event; the position
        // keeps running through that and after it.
        wait(3500ms);
        const double late = engine->position();
        QVERIFY2(qAbs(late - (stopped + clock.elapsed() / 1000.0)) < 0.2,
                 qPrintable(QString::number(late)));
        wait(300ms);
        QVERIFY(engine->position() > late + 0.2);

        // Stopped after the end, it freezes; run again, it starts over.
        engine->stop();
        const double after = engine->position();
        wait(200ms);
        QCOMPARE(engine->position(), after);
        QVERIFY(engine->play());
        wait(300ms);
        QVERIFY(engine->position() < 0.5);
    }

    void releaseIsPromptAndSilent() {
        auto engine = engineWith(longChord());
        QVERIFY(engine);
        QVERIFY(engine->play());
        wait(300ms);
        QElapsedTimer clock;
        clock.start();
        engine.reset();
        QVERIFY2(clock.elapsed() < 200, qPrintable(QString::number(clock.elapsed())));
        const std::int64_t frames = tally_->frames;
        wait(200ms);
        QCOMPARE(tally_->frames.load(), frames);
    }

    // As the program changes songs: the next engine loads while the last one plays, the
    // last one is released, then the next runs, from its beginning, with nothing of the
    // old song sounding on. A reset of the synth alone leaves the strings' voices sounding.
    void nextEngineStartsCleanFromTheBeginning_data() {
        QTest::addColumn<int>("program");
        QTest::newRow("organ") << 19;
        QTest::newRow("strings") << 48;
    }

    void nextEngineStartsCleanFromTheBeginning() {
        QFETCH(int, program);
        auto first = engineWith(longChord(program));
        QVERIFY(first && first->play());
        wait(500ms);
        auto second = engineWith(lateNote());
        QVERIFY(second);
        first.reset();
        QVERIFY(second->play());
        wait(300ms);
        QVERIFY(qAbs(second->position() - 0.3) < 0.1);
        wait(500ms);
        QCOMPARE(tally_->openCount(), std::size_t(2));
        const std::vector<int> peaks = tally_->peaks(1);
        const std::size_t silentBlocks = 0.4 * 44100 / 512;  // the host renders 512 frames a block
        QVERIFY(peaks.size() > silentBlocks);
        const int residue = *std::max_element(peaks.begin(), peaks.begin() + silentBlocks);
        QVERIFY2(residue < kInaudible, qPrintable(QString("the old song left %1").arg(residue)));
        QVERIFY(std::any_of(peaks.begin() + silentBlocks, peaks.end(),
                            [](int peak) { return peak > kAudible; }));
    }

    // With an output that holds 20 ms, 500 ms or 2 s ahead: a note at 1 s is heard 1 s after
    // the start; the position is what has been heard; after a stop at 1.8 s and a run, the
    // note at 3 s is heard 1.2 s after the run, though the output had taken it in already.
    void positionAndResumeAtOutputDelays_data() {
        QTest::addColumn<int>("delayMs");
        QTest::newRow("20 ms") << 20;
        QTest::newRow("500 ms") << 500;
        QTest::newRow("2 s") << 2000;
    }

    void positionAndResumeAtOutputDelays() {
        QFETCH(int, delayMs);
        auto timeline = std::make_shared<Timeline>();
        player::FluidSynthEngineFactory factory(
            programFolder_.path().toStdString(),
            [timeline, delayMs] {
                return std::make_unique<DelaySink>(timeline, std::chrono::milliseconds(delayMs));
            },
            {});
        auto engine = factory.create();
        QVERIFY(engine);
        QVERIFY(engine->load(writeSong(
            "delay.mid",
            midiSong(
                {{960, noteOn(72)}, {1008, noteOff(72)}, {2880, noteOn(76)}, {2928, noteOff(76)}},
                3360))));
        const double tolerance = kSanitized ? 0.06 : 0.03;
        const auto started = Clock::now();
        QVERIFY(engine->play());
        while (engine->position() < 1.8 && Clock::now() - started < 5s) wait(2ms);
        engine->stop();
        const auto stopped = Clock::now();
        const double position = engine->position();
        const auto first = timeline->firstLoud(started, kAudible);
        QVERIFY(first);
        QVERIFY2(qAbs(secondsBetween(started, *first) - 1.0) < tolerance,
                 qPrintable(
                     QString("first note heard after %1 s").arg(secondsBetween(started, *first))));
        QVERIFY2(qAbs(position - secondsBetween(started, stopped)) < tolerance,
                 qPrintable(QString("stopped at %1 s after %2 s")
                                .arg(position)
                                .arg(secondsBetween(started, stopped))));

        wait(100ms);
        QCOMPARE(engine->position(), position);
        const auto resumed = Clock::now();
        QVERIFY(engine->play());
        while (!timeline->firstLoud(resumed, kAudible) && Clock::now() - resumed < 5s) wait(5ms);
        const auto second = timeline->firstLoud(resumed, kAudible);
        QVERIFY(second);
        QVERIFY2(qAbs(secondsBetween(resumed, *second) - (3.0 - position)) < tolerance,
                 qPrintable(QString("second note heard %1 s after the run, stopped at %2 s")
                                .arg(secondsBetween(resumed, *second))
                                .arg(position)));
        QVERIFY(qAbs(engine->position() - (position + secondsBetween(resumed, Clock::now()))) <
                tolerance);
    }

    // A note held through a stop is struck again when the song runs on.
    void heldNotesSoundAgainAfterAStop() {
        auto engine = engineWith(longChord());
        QVERIFY(engine && engine->play());
        wait(600ms);
        engine->stop();
        wait(100ms);
        const std::size_t openings = tally_->openCount();
        QVERIFY(engine->play());
        wait(150ms);
        QCOMPARE(tally_->openCount(), openings + 1);
        const std::vector<int> peaks = tally_->peaks(openings);
        QVERIFY(peaks.size() >= 4);
        // The organ swells in: rising from the first block, loud within four (46 ms).
        QVERIFY2(peaks[0] > kInaudible && std::any_of(peaks.begin(), peaks.begin() + 4,
                                                      [](int peak) { return peak > kAudible; }),
                 "the chord is silent after the run");
    }

    // Whatever the file, no call into the engine waits long for the render thread, and the
    // song is heard promptly: not with the large soundfont's samples loaded at each program
    // change, nor with floods of notes or resets at one tick. Reading the file (load) takes
    // its time by the file's size, on a worker thread of the program's: it is bounded
    // apart, and more loosely.
    void denseFilesKeepEveryCallShort_data() {
        QTest::addColumn<Bytes>("song");
        QTest::newRow("50,000 program changes at one tick") << programChangeFlood(50000);
        QTest::newRow("25,000 program changes and notes at one tick") << programAndNoteFlood(25000);
        QTest::newRow("100,000 program changes and notes at one tick")
            << programAndNoteFlood(100000);
        QTest::newRow("100,000 notes at one tick") << noteFlood(100000);
        QTest::newRow("200,000 notes of one key at one tick") << noteFlood(200000, true);
        QTest::newRow("20,000 resets by sysex at one tick") << sysexFlood(20000);
    }

    void denseFilesKeepEveryCallShort() {
        QFETCH(Bytes, song);
        const std::string font = player::systemSoundFonts().front();
        QTemporaryDir noFonts;
        player::FluidSynthEngineFactory factory(noFonts.path().toStdString(), tallyOutput(true),
                                                {font, kSmallFont});
        QVERIFY(factory.create());  // reads the soundfont: not a wait for the render thread
        const std::string path = writeSong("dense.mid", song);
        double longest = 0.0;
        QString longestCall;
        auto timed = [&](const char* name, auto&& call) {
            const auto start = Clock::now();
            call();
            const double ms = secondsBetween(start, Clock::now()) * 1000;
            if (ms > longest) {
                longest = ms;
                longestCall = name;
            }
        };
        std::shared_ptr<player::MediaEngine> engine;
        timed("create", [&] { engine = factory.create(); });
        QVERIFY(engine);
        bool rendered = false;
        const auto loading = Clock::now();
        rendered = engine->load(path);
        const double loadMs = secondsBetween(loading, Clock::now()) * 1000;
        QVERIFY(rendered);
        timed("duration", [&] { engine->duration(); });
        // First the time to the first sound: nothing to hear for seconds is a song not heard.
        const auto started = Clock::now();
        timed("play", [&] { QVERIFY(engine->play()); });
        const auto heard = [this] {
            std::lock_guard guard(tally_->lock);
            return tally_->firstAudible;
        };
        while (!heard() && Clock::now() - started < 10s) wait(5ms);
        // Unmerged, the resets fill FluidSynth's event queue between rendered blocks and
        // the note's voice is dropped: the sequencer must let the synth take its queue in.
        QVERIFY(heard());
        const double toSound = secondsBetween(started, *heard());
        timed("stop", [&] { engine->stop(); });
        for (int round = 0; round < 3; ++round) {
            timed("play", [&] { QVERIFY(engine->play()); });
            for (int i = 0; i < 20; ++i) {
                timed("position", [&] { engine->position(); });
                wait(10ms);
            }
            timed("stop", [&] { engine->stop(); });
        }
        timed("play", [&] { QVERIFY(engine->play()); });
        wait(50ms);
        timed("release", [&] { engine.reset(); });
        qInfo("first sound after %.2f s; read in %.1f ms; longest other call: %s, %.1f ms", toSound,
              loadMs, qPrintable(longestCall), longest);
        // Each note-on of one key releases the voice before: 200,000 cost 2.3 s unmerged.
        QVERIFY2(toSound < (kSanitized ? 3.0 : 1.0), qPrintable(QString("%1 s").arg(toSound)));
        QVERIFY2(longest < (kSanitized ? 250 : 50),
                 qPrintable(QString("%1 took %2 ms").arg(longestCall).arg(longest)));
        QVERIFY2(loadMs < (kSanitized ? 2000 : 250),
                 qPrintable(QString("load took %1 ms").arg(loadMs)));
    }

    // A song of 15 MB, some 5 million events, costs a few bytes an event while it plays.
    void largeSongMemory() {
        Bytes events;
        events.reserve(15'000'000);
        events.insert(events.end(), {0, 0x90, 60, 100});
        for (int i = 1; events.size() < 15'000'000 - 8; ++i) {
            // Note-ons by running status, each ending the note before by velocity 0.
            events.insert(events.end(),
                          {1, std::uint8_t(36 + i % 48), std::uint8_t(i % 2 ? 0 : 90)});
        }
        const std::string path = writeSong("large.mid", oneTrackSong(events));
        events = Bytes();
        auto warm = engineWith(shortSong());  // the synth and the piano's samples, loaded
        QVERIFY(warm && warm->play());
        wait(200ms);
        warm.reset();
        const long before = residentKilobytes();
        auto engine = factory_->create();
        QVERIFY(engine && engine->load(path));
        QVERIFY(engine->play());
        wait(1000ms);
        QVERIFY(engine->position() > 0.5);
        const long grown = residentKilobytes() - before;
        qInfo("a 15 MB song adds %ld kB to the resident size while it plays", grown);
        QVERIFY2(kSanitized || grown < 80 * 1024, qPrintable(QString("%1 kB").arg(grown)));
    }

    // With the large system soundfont: how long from create to the first audible frame,
    // for the first song and a later one, and what the loaded font costs in memory.
    void startLatencyAndMemoryWithTheLargeFont() {
        const std::string font = player::systemSoundFonts().front();
        if (!QFile::exists(QString::fromStdString(font))) {
            QSKIP("the large General MIDI soundfont is not installed");
        }
        QTemporaryDir noFonts;
        const long before = residentKilobytes();
        player::FluidSynthEngineFactory factory(noFonts.path().toStdString(), tallyOutput(true),
                                                {font});
        // Each song sets up four instruments none of the others uses, so that every start
        // reads new samples from the font.
        const int programs[3][4] = {{0, 24, 32, 48}, {40, 56, 66, 73}, {19, 11, 60, 80}};
        std::vector<std::string> paths;
        for (const auto& songPrograms : programs) {
            std::vector<Event> events;
            for (std::uint8_t channel = 0; channel < 4; ++channel) {
                events.push_back(
                    {0, {std::uint8_t(0xc0 | channel), std::uint8_t(songPrograms[channel])}});
                events.push_back(
                    {0, {std::uint8_t(0x90 | channel), std::uint8_t(60 + 4 * channel), 100}});
            }
            paths.push_back(
                writeSong(QString("song%1.mid").arg(paths.size()), midiSong(events, 960)));
        }
        std::vector<double> latencies;
        std::shared_ptr<player::MediaEngine> engine;
        for (const std::string& path : paths) {
            const auto start = Clock::now();
            auto next = factory.create();
            QVERIFY(next && next->load(path));
            engine = next;  // releases the one before, as the program does
            {
                std::lock_guard guard(tally_->lock);
                tally_->sounded = false;
            }
            QVERIFY(engine->play());
            for (bool sounded = false; !sounded && Clock::now() - start < 2s; wait(1ms)) {
                std::lock_guard guard(tally_->lock);
                sounded = tally_->sounded;
            }
            std::lock_guard guard(tally_->lock);
            QVERIFY(tally_->sounded);
            latencies.push_back(
                std::chrono::duration<double, std::milli>(tally_->firstSound - start).count());
            wait(300ms);
        }
        const long grown = residentKilobytes() - before;
        qInfo(
            "first sound after %.1f ms (first song), %.1f ms and %.1f ms (later songs); "
            "resident memory grew by %ld kB",
            latencies[0], latencies[1], latencies[2], grown);
        QVERIFY(latencies[1] < 150 && latencies[2] < 150);
        // Loaded whole, the font alone takes some 150 MB.
        QVERIFY(kSanitized || grown < 80 * 1024);
    }
};

QTEST_GUILESS_MAIN(TestFluidSynthEngine)
#include "test_fluidsynth_engine.moc"
