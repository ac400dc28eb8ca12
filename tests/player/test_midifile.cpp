// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The MIDI reader and what it makes of files in the wild, each file then played through
// the real engine (FluidSynth with the small General MIDI soundfont) into an output that
// keeps no time: what the reader accepts must sound, what it refuses must fail to load.
// Durations are checked against mido's reading of the same files where mido reads them.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <initializer_list>
#include <optional>
#include <thread>

#include "FluidSynthEngineFactory.h"
#include "MidiFile.h"
#include "SongSequencer.h"
#include "TimeValues.h"

using namespace horatell;

namespace {

// A small Standard MIDI File builder: each function returns the bytes of one piece.

QByteArray bigEndian(quint32 value, int byteCount) {
    QByteArray bytes;
    for (int shift = 8 * (byteCount - 1); shift >= 0; shift -= 8) {
        bytes.append(static_cast<char>((value >> shift) & 0xFF));
    }
    return bytes;
}

QByteArray varLen(quint32 value) {
    QByteArray bytes(1, static_cast<char>(value & 0x7F));
    for (value >>= 7; value != 0; value >>= 7) {
        bytes.prepend(static_cast<char>(0x80 | (value & 0x7F)));
    }
    return bytes;
}

QByteArray raw(std::initializer_list<int> bytes) {
    QByteArray result;
    for (int byte : bytes) result.append(static_cast<char>(byte));
    return result;
}

QByteArray midiEvent(quint32 delta, std::initializer_list<int> bytes) {
    return varLen(delta) + raw(bytes);
}

QByteArray noteOn(quint32 delta, int key) {
    return midiEvent(delta, {0x90, key, 100});
}
QByteArray noteOff(quint32 delta, int key) {
    return midiEvent(delta, {0x80, key, 64});
}
QByteArray endOfTrack(quint32 delta) {
    return midiEvent(delta, {0xFF, 0x2F, 0x00});
}

QByteArray setTempo(quint32 delta, quint32 microsPerQuarter) {
    return varLen(delta) + raw({0xFF, 0x51, 0x03}) + bigEndian(microsPerQuarter, 3);
}

QByteArray chunk(const char* id, const QByteArray& body) {
    return QByteArray(id, 4) + bigEndian(body.size(), 4) + body;
}

QByteArray track(std::initializer_list<QByteArray> events) {
    QByteArray body;
    for (const QByteArray& e : events) body += e;
    return chunk("MTrk", body);
}

QByteArray header(int format, int trackCount, int division) {
    return chunk("MThd", bigEndian(format, 2) + bigEndian(trackCount, 2) + bigEndian(division, 2));
}

QByteArray song(int format, int division, std::initializer_list<QByteArray> tracks) {
    QByteArray bytes = header(format, static_cast<int>(tracks.size()), division);
    for (const QByteArray& t : tracks) bytes += t;
    return bytes;
}

player::MidiReading read(const QByteArray& bytes) {
    return player::readMidiFile(
        {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())});
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A one-track song of 0.5 s: a piano note at tick 0, off at 96.
QByteArray plainNotes() {
    return noteOn(0, 60) + noteOff(96, 60);
}
QByteArray validSong() {
    return song(0, 96, {track({plainNotes(), endOfTrack(0)})});
}

// Format 1 at 480 ticks per quarter. Track 0 holds the tempo map: 600000 us per quarter from
// tick 0, 400000 from tick 1920. Track 1 plays until tick 3360 and ends at 3600.
// 1920 ticks = 4 quarters * 0.6 s = 2.4 s; 3600 - 1920 = 1680 ticks = 3.5 quarters * 0.4 s
// = 1.4 s; in all 3.8 s.
QByteArray tempoChangeSong() {
    return song(
        1, 480,
        {track({setTempo(0, 600000), midiEvent(0, {0xFF, 0x58, 0x04, 4, 2, 24, 8}),
                setTempo(1920, 400000), endOfTrack(960)}),
         track({midiEvent(0, {0xC0, 5}), noteOn(0, 60), noteOff(3360, 60), endOfTrack(240)})});
}

// mido's length of a file, or nothing where mido cannot read it.
std::optional<double> midoLength(const QString& path) {
    QProcess mido;
    mido.start("/usr/bin/python3",
               {qEnvironmentVariable("HORATELL_TEST_DATA") + "/player/mido_length.py", path});
    if (!mido.waitForFinished(30000)) return std::nullopt;
    bool ok = false;
    const double seconds = mido.readAllStandardOutput().trimmed().toDouble(&ok);
    return ok ? std::optional(seconds) : std::nullopt;
}

bool midoInstalled() {
    return QProcess::execute("/usr/bin/python3", {"-c", "import mido"}) == 0;
}

// An output that keeps no time: the song renders as fast as the synth goes. It keeps the
// loudest sample written.
class LoudestSampleSink : public sound::PcmSink {
public:
    explicit LoudestSampleSink(std::shared_ptr<std::atomic<int>> loudest)
        : loudest_(std::move(loudest)) {}
    bool open(int, int) override { return true; }
    bool write(std::span<const std::int16_t> interleaved) override {
        int peak = 0;
        for (std::int16_t sample : interleaved) peak = std::max(peak, std::abs(int(sample)));
        if (peak > *loudest_) *loudest_ = peak;
        std::this_thread::yield();
        return true;
    }
    void drain() override {}
    void discard() override {}
    std::size_t heldFrames() override { return 0; }
    void close() override {}

private:
    std::shared_ptr<std::atomic<int>> loudest_;
};

const char* const kSmallFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// A synthesizer with the small soundfont loaded, for a sequencer to drive.
struct SmallSynth {
    SmallSynth() : fontLoaded(fluid_synth_sfload(synth, kSmallFont, 1) != FLUID_FAILED) {}
    ~SmallSynth() {
        delete_fluid_synth(synth);
        delete_fluid_settings(settings);
    }
    SmallSynth(const SmallSynth&) = delete;
    SmallSynth& operator=(const SmallSynth&) = delete;

    fluid_settings_t* settings = new_fluid_settings();
    fluid_synth_t* synth = new_fluid_synth(settings);
    const bool fontLoaded;
};
// A piano note peaks in the thousands; the synth's silence is dither of a few units.
constexpr int kAudible = 200;

}  // namespace

class MidiFileTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir programFolder_;
    QTemporaryDir songs_;
    std::shared_ptr<std::atomic<int>> loudest_ = std::make_shared<std::atomic<int>>(0);
    std::unique_ptr<player::FluidSynthEngineFactory> factory_;
    bool mido_ = false;

private slots:
    void initTestCase() {
        if (!QFile::exists(kSmallFont)) QSKIP("the small General MIDI soundfont is not installed");
        QVERIFY(QFile::link(kSmallFont, programFolder_.filePath("TimGM6mb.sf2")));
        factory_ = std::make_unique<player::FluidSynthEngineFactory>(
            programFolder_.path().toStdString(),
            [loudest = loudest_] { return std::make_unique<LoudestSampleSink>(loudest); },
            std::vector<std::string>());
        mido_ = midoInstalled();
        if (!mido_) qWarning("python3-mido is missing: durations are not checked against it");
    }

    // Events at one tick are merged only where the synth would end in the same state:
    // never across a reset, by system exclusive message or by controller, nor across any
    // other system exclusive message. Each song is played on the real synth, which is then
    // asked for channel 0's program and pitch bend.
    void mergesNothingAcrossAReset_data() {
        QTest::addColumn<QByteArray>("events");
        QTest::addColumn<int>("program");
        QTest::addColumn<int>("pitchBend");
        const QByteArray gmOn = midiEvent(0, {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7});
        const QByteArray gm2On = midiEvent(0, {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x03, 0xF7});
        const QByteArray gsReset =
            midiEvent(0, {0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7});
        const QByteArray xgOn =
            midiEvent(0, {0xF0, 0x08, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7});
        const auto program = [](int number) { return midiEvent(0, {0xC0, number}); };
        const auto bend = [](int value) { return midiEvent(0, {0xE0, value & 0x7F, value >> 7}); };

        // FluidSynth resets on GM and GM2 System On only; GS Reset, XG System On and GM
        // System Off leave the program and the bend as they were.
        QTest::newRow("program, GM System On, program")
            << program(5) + gmOn + program(7) << 7 << 8192;
        QTest::newRow("bend, GM System On, bend, GM System On, bend")
            << bend(4096) + gmOn + bend(2000) + gmOn + bend(14336) << 0 << 14336;
        QTest::newRow("program, GM2 System On, program, bend")
            << program(5) + gm2On + program(9) + bend(12000) << 9 << 12000;
        QTest::newRow("program, GM System On, GS Reset")
            << program(5) + gmOn + gsReset << 0 << 8192;
        QTest::newRow("program, bend, GM System On, XG System On")
            << program(5) + bend(1000) + gmOn + xgOn << 0 << 8192;
        QTest::newRow("bend, Reset All Controllers, bend")
            << bend(1000) + midiEvent(0, {0xB0, 121, 0}) + bend(14336) << 0 << 14336;
        QTest::newRow("floods merged, then GM System On")
            << program(3) + program(4) + bend(100) + bend(200) + gmOn + gmOn << 0 << 8192;
    }

    void mergesNothingAcrossAReset() {
        QFETCH(QByteArray, events);
        QFETCH(int, program);
        QFETCH(int, pitchBend);
        const auto reading = read(song(0, 96, {track({events, plainNotes(), endOfTrack(0)})}));
        QVERIFY(reading.song);

        SmallSynth small;
        QVERIFY(small.fontLoaded);
        player::SongSequencer sequencer(small.synth, *reading.song);
        sequencer.setUp(0);
        std::vector<std::int16_t> block(2 * 512);
        for (int calls = 0; sequencer.renderedFrames() < reading.song->endFrame && calls < 10000;
             ++calls) {
            sequencer.render(block);
        }
        QVERIFY(sequencer.renderedFrames() >= reading.song->endFrame);
        int font = 0;
        int bank = 0;
        int preset = 0;
        int bent = 0;
        QCOMPARE(fluid_synth_get_program(small.synth, 0, &font, &bank, &preset), FLUID_OK);
        QCOMPARE(fluid_synth_get_pitch_bend(small.synth, 0, &bent), FLUID_OK);
        QCOMPARE(preset, program);
        QCOMPARE(bent, pitchBend);
    }

    // A flood the reader keeps whole, resets each followed by a message the synth ignores,
    // queues more work for FluidSynth's voices than its queue holds unless the sequencer
    // lets it render between: the note after the flood must sound.
    void noteAfterAFloodOfResetsSounds() {
        const QByteArray gmOn = midiEvent(0, {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7});
        const QByteArray gsReset =
            midiEvent(0, {0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7});
        QByteArray flood;
        for (int i = 0; i < 10000; ++i) flood += gmOn + gsReset;
        const auto reading = read(song(0, 96, {track({flood, plainNotes(), endOfTrack(0)})}));
        QVERIFY(reading.song);
        QCOMPARE(reading.song->events.size(), std::size_t(20002));

        SmallSynth small;
        QVERIFY(small.fontLoaded);
        player::SongSequencer sequencer(small.synth, *reading.song);
        sequencer.setUp(0);
        std::vector<std::int16_t> block(2 * 512);
        int loudest = 0;
        for (int calls = 0; sequencer.renderedFrames() < reading.song->endFrame && calls < 100000;
             ++calls) {
            const std::size_t frames = sequencer.render(block);
            for (std::size_t i = 0; i < frames * 2; ++i)
                loudest = std::max(loudest, std::abs(int(block[i])));
        }
        QVERIFY(sequencer.renderedFrames() >= reading.song->endFrame);
        QVERIFY2(loudest > kAudible, qPrintable(QString("peak %1").arg(loudest)));
    }

    // Files as they are found in the wild: what the reader accepts, how long it lasts and
    // that it sounds; what it refuses, and that the engine refuses it too.
    void playsWhatItReads_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<double>("seconds");   // negative: refused
        QTest::addColumn<bool>("midoAgrees");  // false: mido reads the file otherwise

        const QByteArray eot = endOfTrack(0);
        const QByteArray events = plainNotes() + eot;
        auto oneTrack = [](std::initializer_list<QByteArray> events) {
            return song(0, 96, {track(events)});
        };

        QTest::newRow("plain format 0") << validSong() << 0.5 << true;
        QTest::newRow("format 1, tempo change mid-song") << tempoChangeSong() << 3.8 << true;
        // 100 ticks per quarter; the tempo map is spread over all tracks and interleaves:
        // 250000 us from tick 0, 500000 from 100, 1000000 from 200, 2000000 from 300.
        QTest::newRow("tempo in every track, interleaved")
            << song(1, 100,
                    {track({noteOn(0, 60), setTempo(300, 2000000), noteOff(100, 60), eot}),
                     track({setTempo(0, 250000), setTempo(200, 1000000), eot}),
                     track({setTempo(100, 500000), eot})})
            << 3.75 << true;
        QTest::newRow("running status, velocity 0 as note-off")
            << oneTrack({midiEvent(0, {0x90, 60, 100}), midiEvent(96, {62, 100}),
                         midiEvent(96, {60, 0}), midiEvent(0, {62, 0}), midiEvent(0, {0xC1, 5}),
                         midiEvent(96, {6}), eot})
            << 1.5 << true;
        QTest::newRow("running status across a meta event")
            << oneTrack({noteOn(0, 60), midiEvent(0, {0xFF, 0x01, 0x01, 'x'}),
                         midiEvent(96, {60, 0}), midiEvent(0, {64, 100}), midiEvent(96, {64, 0}),
                         eot})
            << 1.0 << true;
        // mido takes the data byte after sysex for more sysex.
        QTest::newRow("running status across sysex")
            << oneTrack(
                   {noteOn(0, 60), midiEvent(0, {0xF0, 0x01, 0xF7}), midiEvent(96, {60, 0}), eot})
            << 0.5 << true;
        QTest::newRow("stray active sensing (FE) between events")
            << oneTrack({noteOn(0, 60), midiEvent(48, {0xFE}), noteOff(48, 60), eot}) << 0.5
            << true;
        QTest::newRow("real-time byte keeps running status")
            << oneTrack({noteOn(0, 60), midiEvent(48, {0xF8}), midiEvent(48, {60, 0}), eot}) << 0.5
            << true;
        QTest::newRow("system common messages with their data")
            << oneTrack({midiEvent(0, {0xF2, 0x10, 0x01}), midiEvent(0, {0xF1, 0x05}),
                         midiEvent(0, {0xF3, 0x02}), midiEvent(0, {0xF6}), events})
            << 0.5 << true;
        QTest::newRow("format 0 with two tracks")
            << header(0, 2, 96) + track({events}) + track({noteOn(96, 64), noteOff(96, 64), eot})
            << 1.0 << true;
        QTest::newRow("unknown chunk before the track")
            << header(0, 1, 96) + chunk("XFIH", raw({1, 2, 3})) + track({events}) << 0.5 << true;
        QTest::newRow("header longer than 6 bytes")
            << chunk("MThd", raw({0, 0, 0, 1, 0, 96, 0xAB, 0xCD})) + track({events}) << 0.5 << true;
        QTest::newRow("track length one byte long at the end of the file")
            << header(0, 1, 96) + "MTrk" + bigEndian(events.size() + 1, 4) + events << 0.5 << true;
        QTest::newRow("track length one byte short at the end of the file")
            << header(0, 1, 96) + "MTrk" + bigEndian(events.size() - 1, 4) + events << 0.5 << true;
        QTest::newRow("F7 escape skipped")
            << oneTrack({midiEvent(0, {0xF7, 0x02, 0xF3, 0x01}), events}) << 0.5 << true;
        QTest::newRow("sysex split in packets skipped")
            << oneTrack({midiEvent(0, {0xF0, 0x02, 0x7E, 0x7F}), midiEvent(0, {0xF7, 0x01, 0xF7}),
                         midiEvent(0, {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7}), events})
            << 0.5 << true;
        // 25 frames a second of 40 ticks: 1000 ticks a second; tempo changes do not count.
        QTest::newRow("SMPTE division")
            << song(0, 0xE728, {track({setTempo(0, 100000), noteOn(0, 60), noteOff(750, 60), eot})})
            << 0.75 << false;  // mido takes the division for ticks per quarter
        QTest::newRow("format 2: patterns one after the other")
            << song(2, 96, {track({events}), track({noteOn(96, 64), noteOff(96, 64), eot})}) << 1.5
            << true;
        QByteArray manyTracks = header(1, 200, 96);
        for (int i = 0; i < 200; ++i)
            manyTracks += track({noteOn(i, 40 + i % 40), noteOff(96, 40 + i % 40), eot});
        QTest::newRow("200 tracks") << manyTracks << (199 + 96) / 192.0 << true;
        QTest::newRow("no End of Track") << oneTrack({plainNotes()}) << 0.5 << true;
        QTest::newRow("zero tracks declared, one present")
            << header(1, 0, 96) + track({events}) << 0.5 << false;  // mido reads no track
        QTest::newRow("two tracks declared, one present")
            << header(1, 2, 96) + track({events}) << 0.5 << true;
        QTest::newRow("track ends at a bad data byte, notes before it play")
            << oneTrack({noteOn(0, 60), noteOff(96, 60), midiEvent(96, {0x90, 60, 0x80}), eot})
            << 0.5 << true;
        QTest::newRow("tempo of the wrong length or zero skipped")
            << oneTrack({midiEvent(0, {0xFF, 0x51, 0x02, 0x07, 0xA1}), setTempo(0, 0), events})
            << 0.5 << true;
        QTest::newRow("End of Track, then stray bytes in the chunk")
            << oneTrack({events, raw({0x00, 0x90, 0xDE})}) << 0.5 << true;
        QTest::newRow("RIFF MIDI wrapper")
            << QByteArray("RIFF") + raw({char(validSong().size() + 12), 0, 0, 0}) + "RMIDdata" +
                   raw({char(validSong().size()), 0, 0, 0}) + validSong()
            << 0.5 << true;
        const QByteArray whole = tempoChangeSong();
        // Cut inside the second track's note-off: the note sounds (and is never released),
        // the song ends at its last whole event, the tempo track's end at tick 2880: 3.2 s.
        QTest::newRow("truncated file plays as far as it decodes")
            << whole.left(whole.size() - 6) << 3.2 << true;
        // Largest delta at the finest division and the fastest tempo.
        QTest::newRow("largest delta and division")
            << song(0, 0x7FFF, {track({setTempo(0, 1), noteOn(0, 60), endOfTrack(0x0FFFFFFF)})})
            << 268435455.0 / 32767.0 * 1e-6 << true;

        QByteArray garbage;
        QRandomGenerator random(20240611);
        for (int i = 0; i < 300; ++i) garbage.append(static_cast<char>(random.bounded(256)));
        QTest::newRow("refused: empty file") << QByteArray() << -1.0 << false;
        QTest::newRow("refused: wave file")
            << QByteArray("RIFF") + raw({40, 0, 0, 0}) + "WAVEfmt " +
                   raw({16, 0, 0, 0, 1, 0, 1, 0, 0x44, 0xAC, 0, 0, 0x88, 0x58, 1, 0, 2, 0, 16, 0}) +
                   "data" + raw({4, 0, 0, 0, 0, 0, 0x10, 0})
            << -1.0 << false;
        QTest::newRow("refused: random garbage") << garbage << -1.0 << false;
        QTest::newRow("refused: garbage after a MIDI header")
            << header(0, 1, 96) + garbage << -1.0 << false;
        QTest::newRow("refused: MThd alone") << QByteArray("MThd") << -1.0 << false;
        QTest::newRow("refused: header shorter than 6")
            << chunk("MThd", raw({0, 0, 0, 1, 0})) + track({events}) << -1.0 << false;
        QTest::newRow("refused: header length past the end")
            << QByteArray("MThd") + raw({0x7F, 0xFF, 0xFF, 0xFF}) + raw({0, 0, 0, 1, 0, 96}) +
                   track({events})
            << -1.0 << false;
        QTest::newRow("refused: format 3") << header(3, 1, 96) + track({events}) << -1.0 << false;
        QTest::newRow("refused: zero ticks per quarter")
            << header(0, 1, 0) + track({events}) << -1.0 << false;
        QTest::newRow("refused: SMPTE of zero ticks per frame")
            << header(0, 1, 0xE700) + track({events}) << -1.0 << false;
        QTest::newRow("refused: no track chunk") << header(0, 1, 96) << -1.0 << false;
        QTest::newRow("refused: no notes")
            << oneTrack({midiEvent(0, {0xC0, 5}), midiEvent(0, {0x90, 60, 0}), endOfTrack(96)})
            << -1.0 << false;
        QTest::newRow("refused: data byte before any status")
            << oneTrack({midiEvent(0, {60, 100}), events}) << -1.0 << false;
    }

    void playsWhatItReads() {
        QFETCH(QByteArray, bytes);
        QFETCH(double, seconds);
        QFETCH(bool, midoAgrees);

        const QString path = songs_.filePath("song.mid");
        QVERIFY(writeFile(path, bytes));
        const player::MidiReading reading = player::readMidiFileAt(path.toStdString());
        auto engine = factory_->create();
        QVERIFY(engine);
        if (seconds < 0) {
            QVERIFY(!reading.song);
            QVERIFY(!reading.refusal.empty());
            QVERIFY(!engine->load(path.toStdString()));
            QVERIFY(!engine->play());
            return;
        }
        QVERIFY2(reading.song, reading.refusal.c_str());
        const double duration = reading.song->durationSeconds;
        QVERIFY2(qAbs(duration - seconds) < 1e-9,
                 qPrintable(QString("%1 s, expected %2 s").arg(duration, 0, 'g', 17).arg(seconds)));
        // Where mido reads the file and reads it as we do, the durations agree.
        if (const auto mido = mido_ ? midoLength(path) : std::nullopt; mido && midoAgrees) {
            QVERIFY2(qAbs(*mido - duration) < 0.001, qPrintable(QString("mido: %1 s").arg(*mido)));
        } else if (mido) {
            qInfo("mido: %.6f s", *mido);
        }

        *loudest_ = 0;
        QVERIFY(engine->load(path.toStdString()));
        QCOMPARE(engine->duration(), duration);
        QVERIFY(engine->play());
        QElapsedTimer clock;
        clock.start();
        // A tenth of a second past the end takes the notes' attacks in whatever the song.
        while (engine->position() < duration + 0.1 && clock.elapsed() < 10000) {
            QTest::qWait(5);
        }
        QVERIFY2(*loudest_ > kAudible, qPrintable(QString("peak %1").arg(loudest_->load())));
    }

    // The seven songs: read, with notes, and as long as mido says.
    void readsCommittedSongs() {
        const QDir songs(qEnvironmentVariable("HORATELL_SOURCE_DIR") + "/assets/songs");
        const QStringList names = songs.entryList({"*.mid"}, QDir::Files);
        if (names.isEmpty()) QSKIP("no songs in assets/songs yet");
        for (const QString& name : names) {
            const auto reading = player::readMidiFileAt(songs.filePath(name).toStdString());
            QVERIFY2(reading.song, qPrintable(name + ": " + reading.refusal.c_str()));
            QVERIFY2(
                reading.song->durationSeconds >= 60.0 && reading.song->durationSeconds <= 180.0,
                qPrintable(QString("%1 lasts %2 s").arg(name).arg(reading.song->durationSeconds)));
            if (mido_) {
                const std::optional<double> mido = midoLength(songs.filePath(name));
                QVERIFY(mido);
                QVERIFY2(qAbs(*mido - reading.song->durationSeconds) < 0.001,
                         qPrintable(QString("%1: %2 s, mido %3 s")
                                        .arg(name)
                                        .arg(reading.song->durationSeconds)
                                        .arg(*mido)));
            }
        }
    }

    // Events of all tracks in time order, in frames of the tempo map.
    void mergesTracksInFramesOfTheTempoMap() {
        const auto reading = read(tempoChangeSong());
        QVERIFY(reading.song);
        const player::MidiSong& song = *reading.song;
        std::vector<std::pair<std::uint64_t, int>> timeline;
        std::uint64_t frame = 0;
        for (const player::SongEvent& event : song.events) {
            frame += event.waitFrames;
            timeline.emplace_back(frame, event.status);
        }
        // Program change and note-on at 0; note-off at 2.4 s + 1440 ticks of 0.4 s / 480.
        const std::vector<std::pair<std::uint64_t, int>> expected = {
            {0, 0xC0}, {0, 0x90}, {std::uint64_t(3.6 * 44100), 0x80}};
        QVERIFY(timeline == expected);
        QCOMPARE(song.endFrame, std::uint64_t(3.8 * 44100));
        QCOMPARE(song.noteOnCount, std::uint64_t(1));
        QCOMPARE(song.lastTick, std::uint64_t(3600));
    }

    // A flood of program changes at one tick costs one event per channel, unless something
    // else for that channel comes between; sysex keeps its bytes without F0 and F7.
    void coalescesProgramChangesAndKeepsSysex() {
        QByteArray flood;
        for (int i = 0; i < 1000; ++i) flood += midiEvent(0, {0xC0, i % 128});
        const auto reading =
            read(song(0, 96,
                      {track({flood, midiEvent(0, {0xC1, 1}), midiEvent(0, {0xC0, 7}),
                              noteOn(0, 60), midiEvent(0, {0xC0, 8}), midiEvent(0, {0xC0, 9}),
                              midiEvent(0, {0xF0, 0x04, 0x7E, 0x7F, 0x09, 0xF7}), noteOff(96, 60),
                              endOfTrack(0)})}));
        QVERIFY(reading.song);
        const player::MidiSong& song = *reading.song;
        QCOMPARE(song.events.size(), std::size_t(6));
        QCOMPARE(song.events[0].status, std::uint8_t(0xC0));
        QCOMPARE(song.events[0].data[0], std::uint8_t(7));  // the last before the note
        QCOMPARE(song.events[1].status, std::uint8_t(0xC1));
        QCOMPARE(song.events[2].status, std::uint8_t(0x90));
        QCOMPARE(song.events[3].data[0], std::uint8_t(9));
        QCOMPARE(song.events[4].status, player::kSysexStatus);
        const auto sysex = song.sysex(song.events[4]);
        QVERIFY((std::vector<std::uint8_t>(sysex.begin(), sysex.end()) ==
                 std::vector<std::uint8_t>{0x7E, 0x7F, 0x09}));
        QCOMPARE(song.events[5].waitFrames, std::uint32_t(22050));
    }

    // The same message in a row at one tick costs one event; two different ones, even two
    // resets, are both kept, as is a message sent again after another.
    void coalescesSysexFloods() {
        QByteArray flood;
        for (int i = 0; i < 500; ++i)
            flood += midiEvent(0, {0xF0, 0x05, 0x7E, 0x7F, 0x09, 1, 0xF7});
        const QByteArray gmOff = midiEvent(0, {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x02, 0xF7});
        const QByteArray tuning = midiEvent(0, {0xF0, 0x04, 0x7F, 0x7F, 0x08, 0xF7});
        const auto reading =
            read(song(0, 96,
                      {track({flood, gmOff, gmOff, tuning,
                              midiEvent(0, {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7}),
                              noteOn(0, 60), noteOff(96, 60), endOfTrack(0)})}));
        QVERIFY(reading.song);
        const player::MidiSong& song = *reading.song;
        QCOMPARE(song.events.size(), std::size_t(6));
        const auto bytes = [&song](std::size_t index) {
            const auto message = song.sysex(song.events[index]);
            return std::vector<int>(message.begin(), message.end());
        };
        QVERIFY((bytes(0) == std::vector<int>{0x7E, 0x7F, 0x09, 0x01}));
        QVERIFY((bytes(1) == std::vector<int>{0x7E, 0x7F, 0x09, 0x02}));
        QVERIFY((bytes(2) == std::vector<int>{0x7F, 0x7F, 0x08}));
        QVERIFY((bytes(3) == std::vector<int>{0x7E, 0x7F, 0x09, 0x01}));
    }

    // A GM or GM2 System On for every device resets the whole synth: the GM mode messages
    // right before it at the same tick go. A message of another kind between, another
    // tick, or a System On for one device only keeps them.
    void resetTakesThePlaceOfGmModeMessagesBeforeIt() {
        const auto gm = [](int device, int what) {
            return midiEvent(0, {0xF0, 0x05, 0x7E, device, 0x09, what, 0xF7});
        };
        QByteArray flood;
        for (int i = 0; i < 1000; ++i) flood += gm(0x7F, 1) + gm(0x7F, 2) + gm(0x10, 1);
        const QByteArray tuning = midiEvent(0, {0xF0, 0x04, 0x7F, 0x7F, 0x08, 0xF7});
        const auto reading =
            read(song(0, 96,
                      {track({flood, gm(0x7F, 3), noteOn(0, 60), gm(0x7F, 2), gm(0x7F, 1), tuning,
                              gm(0x7F, 2), gm(0x7F, 1),
                              midiEvent(48, {0xF0, 0x05, 0x7E, 0x7F, 0x09, 2, 0xF7}), gm(0x7F, 1),
                              gm(0x10, 1), noteOff(48, 60), endOfTrack(0)})}));
        QVERIFY(reading.song);
        const player::MidiSong& song = *reading.song;
        std::vector<std::vector<int>> kept;
        std::vector<std::uint32_t> waits;
        for (const player::SongEvent& event : song.events) {
            waits.push_back(event.waitFrames);
            if (event.status != player::kSysexStatus) {
                kept.push_back({event.status, event.data[0]});
                continue;
            }
            const auto message = song.sysex(event);
            kept.emplace_back(message.begin(), message.end());
        }
        QCOMPARE(kept, (std::vector<std::vector<int>>{{0x7E, 0x7F, 0x09, 0x03},
                                                      {0x90, 60},
                                                      {0x7E, 0x7F, 0x09, 0x01},
                                                      {0x7F, 0x7F, 0x08},
                                                      {0x7E, 0x7F, 0x09, 0x01},
                                                      {0x7E, 0x7F, 0x09, 0x01},
                                                      {0x7E, 0x10, 0x09, 0x01},
                                                      {0x80, 60}}));
        QCOMPARE(waits, (std::vector<std::uint32_t>{0, 0, 0, 0, 0, 11025, 0, 11025}));
        QCOMPARE(song.sysexStarts.size(), std::size_t(7));
        QCOMPARE(song.sysexBytes.size(), std::size_t(23));
    }

    // At one tick, note-ons of one key in a row on a channel: each releases the voice the
    // one before struck, so the last alone is kept, unless a pedal or mono mode holds
    // the voices, or something else for the channel comes between.
    void coalescesNoteOnsOfOneKey_data() {
        QTest::addColumn<QByteArray>("events");
        QTest::addColumn<QStringList>("kept");  // status, key, velocity of each event, in hex
        const auto on = [](int channel, int key, int velocity) {
            return midiEvent(0, {0x90 | channel, key, velocity});
        };
        const auto cc = [](int number, int value) { return midiEvent(0, {0xB0, number, value}); };
        QByteArray flood;
        for (int i = 0; i < 1000; ++i) flood += on(0, 60, 1 + i % 100);
        QTest::newRow("a flood of one key") << flood + on(0, 60, 90) << QStringList{"90 3c 5a"};
        QTest::newRow("other channels between")
            << on(0, 60, 10) + on(1, 60, 20) + on(0, 60, 30) << QStringList{"90 3c 1e", "91 3c 14"};
        QTest::newRow("another key between") << on(0, 60, 10) + on(0, 61, 20) + on(0, 60, 30)
                                             << QStringList{"90 3c 0a", "90 3d 14", "90 3c 1e"};
        QTest::newRow("a note-off between") << on(0, 60, 10) + on(0, 60, 0) + on(0, 60, 30)
                                            << QStringList{"90 3c 0a", "80 3c 00", "90 3c 1e"};
        QTest::newRow("sustain down") << cc(64, 127) + on(0, 60, 10) + on(0, 60, 30)
                                      << QStringList{"b0 40 7f", "90 3c 0a", "90 3c 1e"};
        QTest::newRow("sustain down, then up")
            << cc(64, 127) + cc(64, 0) + on(0, 60, 10) + on(0, 60, 30)
            << QStringList{"b0 40 7f", "b0 40 00", "90 3c 1e"};
        QTest::newRow("sostenuto down") << cc(66, 64) + on(0, 60, 10) + on(0, 60, 30)
                                        << QStringList{"b0 42 40", "90 3c 0a", "90 3c 1e"};
        QTest::newRow("legato down") << cc(68, 100) + on(0, 60, 10) + on(0, 60, 30)
                                     << QStringList{"b0 44 64", "90 3c 0a", "90 3c 1e"};
        QTest::newRow("mono mode, then poly")
            << cc(126, 1) + on(0, 60, 10) + on(0, 60, 30) + cc(127, 0) + on(0, 60, 40) +
                   on(0, 60, 50)
            << QStringList{"b0 7e 01", "90 3c 0a", "90 3c 1e", "b0 7f 00", "90 3c 32"};
        QTest::newRow("a pedal on another channel")
            << midiEvent(0, {0xB1, 64, 127}) + on(0, 60, 10) + on(0, 60, 30)
            << QStringList{"b1 40 7f", "90 3c 1e"};
    }

    void coalescesNoteOnsOfOneKey() {
        QFETCH(QByteArray, events);
        QFETCH(QStringList, kept);
        const auto reading =
            read(song(0, 96, {track({events, midiEvent(96, {0xB0, 123, 0}), endOfTrack(0)})}));
        QVERIFY(reading.song);
        QStringList read;
        for (const player::SongEvent& event : reading.song->events) {
            if (event.waitFrames > 0) break;  // the notes-off at the end
            read << QString::asprintf("%02x %02x %02x", event.status, event.data[0], event.data[1]);
        }
        QCOMPARE(read, kept);
    }

    // Songs as long as the player can show play; longer ones are refused, so that no length
    // reaches the panel wrapped. At 1 tick per quarter and the slowest tempo a tick lasts
    // 16.777215 s: 128,000,007 ticks make 2,147,483,637.4 s, one more passes 2^31 - 1.
    void refusesSongsLongerThanShown_data() {
        QTest::addColumn<quint32>("ticks");
        QTest::addColumn<QString>("shown");  // empty: refused
        QTest::newRow("the longest delta, 4.5e9 s") << quint32(0x0FFFFFFF) << QString();
        QTest::newRow("one tick past 2^31 - 1 s") << quint32(128000008) << QString();
        QTest::newRow("just within 2^31 - 1 s") << quint32(128000007) << "[596523:13:57]";
    }

    void refusesSongsLongerThanShown() {
        QFETCH(quint32, ticks);
        QFETCH(QString, shown);
        const auto reading = read(song(
            0, 1,
            {track({setTempo(0, 0xFFFFFF), noteOn(0, 60), noteOff(ticks, 60), endOfTrack(0)})}));
        if (shown.isEmpty()) {
            QVERIFY(!reading.song);
            QCOMPARE(reading.refusal,
                     std::string("longer than the player can show (596523 hours)"));
        } else {
            QVERIFY2(reading.song, reading.refusal.c_str());
            QCOMPARE(QString::fromStdString(player::durationText(reading.song->durationSeconds)),
                     shown);
        }
    }

    // A gap longer than a wait can hold becomes pauses; times stop at the frame limit.
    void longGapsBecomePauses() {
        const auto reading = read(song(
            0, 1,
            {track({setTempo(0, 0xFFFFFF), noteOn(0, 60), noteOff(0x400000, 60), endOfTrack(0)})}));
        QVERIFY(reading.song);
        std::uint64_t frames = 0;
        for (const player::SongEvent& event : reading.song->events) frames += event.waitFrames;
        QCOMPARE(frames, player::kMaxSongFrames);
        QCOMPARE(reading.song->events.back().status, std::uint8_t(0x80));
        QVERIFY(reading.song->events.size() > 200);
    }

    void refusesFilesAboveTheSizeCap() {
        const QString path = songs_.filePath("big.mid");
        QByteArray bytes = validSong();
        bytes.append(QByteArray(qsizetype(player::kMaxMidiFileBytes) - bytes.size(), '\0'));
        QVERIFY(writeFile(path, bytes));
        QVERIFY(player::readMidiFileAt(path.toStdString()).song);

        bytes.append('\0');
        QVERIFY(writeFile(path, bytes));
        QVERIFY(!read(bytes).song);
        QVERIFY(!player::readMidiFileAt(path.toStdString()).song);
    }
};

QTEST_GUILESS_MAIN(MidiFileTest)
#include "test_midifile.moc"
