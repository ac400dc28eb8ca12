// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The wave player against real libsndfile decoding: wave files of several sample formats
// under the program's odd names, broken files, the committed recordings, and the real
// ALSA output on a machine without a sound device.
#include <fcntl.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "AlsaPcmSink.h"
#include "AlsaWavePlayer.h"
#include "OddFiles.h"

using namespace horatell;

using Bytes = std::vector<std::uint8_t>;
Q_DECLARE_METATYPE(Bytes)

namespace {

// What reached the stand-in for the device, and in which order.
struct Recording {
    int rate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;
    QStringList calls;
    std::size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

class RecordingSink : public sound::PcmSink {
public:
    explicit RecordingSink(std::shared_ptr<Recording> recording)
        : recording_(std::move(recording)) {}
    bool open(int rate, int channels) override {
        recording_->rate = rate;
        recording_->channels = channels;
        recording_->calls << "open";
        return true;
    }
    bool write(std::span<const std::int16_t> interleaved) override {
        // Whole frames only: a sink must never see half a frame.
        if (interleaved.size() % recording_->channels != 0) {
            recording_->calls << "partial";
        }
        recording_->samples.insert(recording_->samples.end(), interleaved.begin(),
                                   interleaved.end());
        if (recording_->calls.isEmpty() || recording_->calls.back() != "write") {
            recording_->calls << "write";
        }
        return true;
    }
    void drain() override { recording_->calls << "drain"; }
    void discard() override { recording_->calls << "discard"; }
    std::size_t heldFrames() override { return 0; }
    void close() override { recording_->calls << "close"; }

private:
    std::shared_ptr<Recording> recording_;
};

// No test here cuts a sound short unless it says so.
const std::atomic<bool> keepPlaying = false;

sound::PcmSinkFactory recordInto(const std::shared_ptr<Recording>& recording) {
    return [recording] { return std::make_unique<RecordingSink>(recording); };
}

void put16(Bytes& out, unsigned value) {
    out.push_back(value & 0xff);
    out.push_back((value >> 8) & 0xff);
}
void put32(Bytes& out, std::uint32_t value) {
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}
void putTag(Bytes& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

enum class Encoding { Pcm8, Pcm16, Float32 };

// A RIFF/WAVE file around `data`; `declaredDataSize` lets a header lie about its length.
Bytes waveFile(Encoding encoding, int channels, int rate, const Bytes& data,
               std::uint32_t declaredDataSize) {
    const int bits = encoding == Encoding::Pcm8 ? 8 : encoding == Encoding::Pcm16 ? 16 : 32;
    const int blockAlign = channels * bits / 8;
    Bytes out;
    putTag(out, "RIFF");
    put32(out, 36 + declaredDataSize);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, encoding == Encoding::Float32 ? 3 : 1);
    put16(out, channels);
    put32(out, rate);
    put32(out, rate * blockAlign);
    put16(out, blockAlign);
    put16(out, bits);
    putTag(out, "data");
    put32(out, declaredDataSize);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// A file of `frames` frames in the encoding, with the 16-bit samples the player must send.
struct TestWave {
    Bytes bytes;
    std::vector<std::int16_t> expected;
};

TestWave makeWave(Encoding encoding, int channels, int rate, int frames) {
    TestWave wave;
    Bytes data;
    for (int i = 0; i < frames * channels; ++i) {
        switch (encoding) {
            case Encoding::Pcm8: {
                const std::uint8_t value = static_cast<std::uint8_t>((i * 7) % 256);
                data.push_back(value);
                wave.expected.push_back(static_cast<std::int16_t>((value - 128) * 256));
                break;
            }
            case Encoding::Pcm16: {
                const auto value = static_cast<std::int16_t>((i * 1237) % 65536 - 32768);
                put16(data, static_cast<std::uint16_t>(value));
                wave.expected.push_back(value);
                break;
            }
            case Encoding::Float32: {
                // Full scale both ways, a fraction, and values beyond full scale that clip.
                const float values[] = {0.0f, 1.0f, -1.0f, 0.5f, -0.25f, 1.5f, -3.0f};
                const float value = values[i % 7];
                std::uint32_t raw;
                std::memcpy(&raw, &value, 4);
                put32(data, raw);
                const float clipped = std::fmax(-1.0f, std::fmin(1.0f, value));
                wave.expected.push_back(static_cast<std::int16_t>(std::lrint(clipped * 32767.0f)));
                break;
            }
        }
    }
    wave.bytes = waveFile(encoding, channels, rate, data, static_cast<std::uint32_t>(data.size()));
    return wave;
}

Bytes midiFileBytes() {
    // MThd, format 0, one track, 96 ticks per quarter; one note.
    return {'M', 'T', 'h', 'd', 0,  0, 0,    6,  0,   0,  0,    1,  0, 96, 'M',  'T',  'r',
            'k', 0,   0,   0,   12, 0, 0x90, 60, 100, 96, 0x80, 60, 0, 0,  0xff, 0x2f, 0};
}

}  // namespace

class TestWavePlayer : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;

    std::string writeFile(const QString& name, const Bytes& bytes) {
        const std::string path = dir_.filePath(name).toStdString();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void decodesByContent_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("frames");
        QTest::newRow("16-bit mono .QVE")
            << "S_07.QVE" << int(Encoding::Pcm16) << 1 << 22050 << 5000;
        QTest::newRow("8-bit mono .QVE") << "blip.QVE" << int(Encoding::Pcm8) << 1 << 11025 << 777;
        QTest::newRow("float stereo .QVE")
            << "S_Kloc_A.QVE" << int(Encoding::Float32) << 2 << 48000 << 3001;
        QTest::newRow("16-bit stereo .MID")
            << "CHIMES.MID" << int(Encoding::Pcm16) << 2 << 44100 << 9000;
    }

    // Every frame arrives, in order, at the file's rate and channel count, and play()
    // hands back only after asking the output to play everything out.
    void decodesByContent() {
        QFETCH(QString, name);
        QFETCH(int, encoding);
        QFETCH(int, channels);
        QFETCH(int, rate);
        QFETCH(int, frames);
        const TestWave wave = makeWave(Encoding(encoding), channels, rate, frames);
        auto recording = std::make_shared<Recording>();
        sound::AlsaWavePlayer(recordInto(recording)).play(writeFile(name, wave.bytes), keepPlaying);
        QCOMPARE(recording->rate, rate);
        QCOMPARE(recording->channels, channels);
        QCOMPARE(recording->samples.size(), wave.expected.size());
        QVERIFY(recording->samples == wave.expected);
        QCOMPARE(recording->calls, QStringList({"open", "write", "close"}));
    }

    // The clock's own loudness scales every sample on its way to the device: at half
    // loudness the recording has half the amplitude, at none it is silent.
    void loudnessScalesTheSamples_data() {
        QTest::addColumn<int>("encoding");
        QTest::addColumn<float>("gain");
        for (const auto& [name, encoding] :
             {std::pair{"16-bit", Encoding::Pcm16}, std::pair{"float", Encoding::Float32}}) {
            QTest::addRow("%s, half", name) << int(encoding) << 0.5f;
            QTest::addRow("%s, a fifth", name) << int(encoding) << 0.2f;
            QTest::addRow("%s, silent", name) << int(encoding) << 0.0f;
        }
    }

    void loudnessScalesTheSamples() {
        QFETCH(int, encoding);
        QFETCH(float, gain);
        const TestWave wave = makeWave(Encoding(encoding), 2, 22050, 3000);
        auto recording = std::make_shared<Recording>();
        sound::AlsaWavePlayer player(recordInto(recording));
        player.setGain(gain);
        player.play(writeFile("CHIMES.MID", wave.bytes), keepPlaying);
        QCOMPARE(recording->samples.size(), wave.expected.size());
        int loudestFull = 0;
        int loudestHeard = 0;
        for (std::size_t i = 0; i < wave.expected.size(); ++i) {
            // Within one step of the 16-bit scale.
            const double wanted = wave.expected[i] * double(gain);
            QVERIFY2(std::abs(recording->samples[i] - wanted) <= 1.0,
                     qPrintable(QString("sample %1: %2, not %3")
                                    .arg(i)
                                    .arg(recording->samples[i])
                                    .arg(wanted)));
            loudestFull = std::max(loudestFull, std::abs(int(wave.expected[i])));
            loudestHeard = std::max(loudestHeard, std::abs(int(recording->samples[i])));
        }
        QVERIFY(std::abs(loudestHeard - loudestFull * gain) <= 1.0f);
    }

    void badInputsPlayWhatDecodes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Bytes>("bytes");
        QTest::addColumn<int>("decodable");
        const TestWave wave = makeWave(Encoding::Pcm16, 2, 22050, 1000);
        const Bytes header(wave.bytes.begin(), wave.bytes.begin() + 44);
        const Bytes data(wave.bytes.begin() + 44, wave.bytes.end());
        Bytes garbage;
        for (int i = 0; i < 5000; ++i) {
            garbage.push_back(static_cast<std::uint8_t>((i * 2654435761u) >> 13));
        }
        QTest::newRow("missing") << "" << Bytes() << 0;
        QTest::newRow("empty") << "empty.QVE" << Bytes() << 0;
        QTest::newRow("garbage") << "garbage.QVE" << garbage << 0;
        QTest::newRow("a MIDI file") << "CHIMES.MID" << midiFileBytes() << 0;
        QTest::newRow("header only") << "S_01.QVE" << header << 0;
        QTest::newRow("half a header")
            << "S_02.QVE" << Bytes(header.begin(), header.begin() + 20) << 0;
        // Cut in the middle of a frame: only whole frames may come out.
        QTest::newRow("truncated")
            << "S_03.QVE" << Bytes(wave.bytes.begin(), wave.bytes.begin() + 44 + 1202) << 300;
        QTest::newRow("header claims more than is there")
            << "S_04.QVE" << waveFile(Encoding::Pcm16, 2, 22050, data, 0x7ffffff0) << 1000;
        QTest::newRow("header claims less than is there")
            << "S_05.QVE" << waveFile(Encoding::Pcm16, 2, 22050, data, 400) << 100;
        QTest::newRow("zero channels")
            << "S_06.QVE" << waveFile(Encoding::Pcm16, 0, 22050, data, 4000) << 0;
    }

    void badInputsPlayWhatDecodes() {
        QFETCH(QString, name);
        QFETCH(Bytes, bytes);
        QFETCH(int, decodable);
        const std::string path =
            name.isEmpty() ? dir_.filePath("absent.QVE").toStdString() : writeFile(name, bytes);
        const TestWave source = makeWave(Encoding::Pcm16, 2, 22050, 1000);
        auto recording = std::make_shared<Recording>();
        sound::AlsaWavePlayer(recordInto(recording)).play(path, keepPlaying);
        QCOMPARE(recording->frames(), std::size_t(decodable));
        QVERIFY(!recording->calls.contains("partial"));
        if (recording->samples.empty()) {
            // Nothing to play: the device is not even opened.
            QVERIFY(recording->calls.isEmpty());
        } else {
            // What does play is the file's own beginning, then played out.
            QVERIFY(std::equal(recording->samples.begin(), recording->samples.end(),
                               source.expected.begin()));
            QCOMPARE(recording->calls.back(), QString("close"));
        }
    }

    // The recordings the program ships decode by content to sensible lengths.
    void committedRecordingsDecode() {
        const QDir folder(qEnvironmentVariable("HORATELL_SOURCE_DIR") + "/assets/recordings");
        if (!folder.exists()) {
            QSKIP("no recordings in this checkout");
        }
        struct Expected {
            QString name;
            double shortest;
            double longest;
        };
        std::vector<Expected> files = {
            {"blip.QVE", 0.01, 0.1}, {"CHIMES.MID", 1.0, 4.0}, {"S_Kloc_A.QVE", 0.3, 1.5}};
        for (int n = 0; n < 60; ++n) {
            files.push_back({QString("S_%1.QVE").arg(n, 2, 10, QChar('0')), 0.3, 1.5});
        }
        for (const Expected& file : files) {
            auto recording = std::make_shared<Recording>();
            sound::AlsaWavePlayer(recordInto(recording))
                .play(folder.filePath(file.name).toStdString(), keepPlaying);
            QVERIFY2(recording->rate >= 8000 && recording->rate <= 48000, qPrintable(file.name));
            const double seconds = double(recording->frames()) / recording->rate;
            QVERIFY2(seconds >= file.shortest && seconds <= file.longest,
                     qPrintable(QString("%1: %2 s").arg(file.name).arg(seconds)));
        }
    }

    // A path that is not a regular file is skipped like a missing one, at once: opening a
    // named pipe the ordinary way would wait for a writer.
    void notARegularFileIsSkippedAtOnce_data() { oddfiles::addRows(); }

    void notARegularFileIsSkippedAtOnce() {
        QFETCH(QString, kind);
        // A device reads endless zeros, which would decode as silence forever.
        const oddfiles::OddFile odd(kind, dir_.filePath("odd-" + kind + ".QVE").toStdString());
        QVERIFY(odd.made());
        auto recording = std::make_shared<Recording>();
        auto played = std::async(std::launch::async, [&] {
            sound::AlsaWavePlayer(recordInto(recording)).play(odd.path(), keepPlaying);
        });
        QVERIFY(odd.endedAtOnce(played));
        QVERIFY(recording->calls.isEmpty());
    }

    // A sound plays its first five seconds at most, however long the file.
    void longSoundsPlayFiveSeconds_data() {
        QTest::addColumn<int>("rate");
        QTest::addColumn<qint64>("frames");
        QTest::addColumn<qint64>("heard");
        QTest::newRow("4.9 s") << 8000 << qint64(39200) << qint64(39200);
        QTest::newRow("7 s stereo") << 22050 << qint64(7 * 22050) << qint64(5 * 22050);
        QTest::newRow("one hour") << 8000 << qint64(3600 * 8000) << qint64(5 * 8000);
    }

    void longSoundsPlayFiveSeconds() {
        QFETCH(int, rate);
        QFETCH(qint64, frames);
        QFETCH(qint64, heard);
        const int channels = rate == 22050 ? 2 : 1;
        const auto dataBytes = static_cast<std::uint32_t>(frames * channels * 2);
        // The header, then zeros: the file is sparse, however long it plays.
        const std::string path =
            writeFile(QString("CHIMES-%1.MID").arg(frames),
                      waveFile(Encoding::Pcm16, channels, rate, Bytes(), dataBytes));
        QCOMPARE(::truncate(path.c_str(), 44 + off_t(dataBytes)), 0);
        auto recording = std::make_shared<Recording>();
        QElapsedTimer clock;
        clock.start();
        sound::AlsaWavePlayer(recordInto(recording)).play(path, keepPlaying);
        QCOMPARE(qint64(recording->frames()), heard);
        QCOMPARE(recording->calls.back(), QString("close"));
        QVERIFY(clock.elapsed() < 2000);
    }

    // A stop asked for while a sound plays ends it after the block under way: what was
    // not heard is dropped, not played out.
    void stopCutsTheSoundShort() {
        const std::string path =
            writeFile("S_Kloc_A.QVE", makeWave(Encoding::Pcm16, 1, 8000, 40000).bytes);
        auto recording = std::make_shared<Recording>();
        std::atomic<bool> stop = false;
        struct StoppingSink : RecordingSink {
            StoppingSink(std::shared_ptr<Recording> r, std::atomic<bool>& stop)
                : RecordingSink(std::move(r)), stop_(stop) {}
            bool write(std::span<const std::int16_t> interleaved) override {
                stop_ = true;  // the window asks for the end while the first block plays
                return RecordingSink::write(interleaved);
            }
            std::atomic<bool>& stop_;
        };
        sound::AlsaWavePlayer([&] {
            return std::make_unique<StoppingSink>(recording, stop);
        }).play(path, stop);
        QVERIFY(recording->frames() > 0 && recording->frames() < 40000);
        QCOMPARE(recording->calls, QStringList({"open", "write", "close"}));
    }

    // Every recording is the one listened to: its length in frames (as played) and the
    // checksum of its bytes are those of the committed manifest, and every file the
    // program plays is listed.
    void committedRecordingsMatchTheManifest() {
        const QDir folder(qEnvironmentVariable("HORATELL_SOURCE_DIR") + "/assets/recordings");
        QFile manifest(folder.filePath("MANIFEST"));
        QVERIFY(manifest.open(QIODevice::ReadOnly | QIODevice::Text));
        QStringList listed;
        while (!manifest.atEnd()) {
            const QString line = QString::fromUtf8(manifest.readLine()).trimmed();
            if (line.isEmpty() || line.startsWith('#')) continue;
            const QStringList fields = line.split(' ');
            QCOMPARE(fields.size(), 3);
            const QString& name = fields[0];
            listed << name;
            QFile file(folder.filePath(name));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
            QCOMPARE(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex(),
                     fields[2].toLatin1());
            auto recording = std::make_shared<Recording>();
            sound::AlsaWavePlayer(recordInto(recording))
                .play(file.fileName().toStdString(), keepPlaying);
            QCOMPARE(QString::number(recording->frames()), fields[1]);
        }
        QStringList present = folder.entryList({"*.QVE", "CHIMES.MID"}, QDir::Files);
        present.sort();
        listed.sort();
        QCOMPARE(listed, present);
        QCOMPARE(listed.size(), 63);
    }

    // With no device the real output fails to open and play() returns at once, silently.
    void withoutDeviceReturnsAtOnce() {
        sound::AlsaPcmSink probe;
        if (probe.open(22050, 2)) {
            QSKIP("a sound device is present");
        }
        const std::string path =
            writeFile("S_30.QVE", makeWave(Encoding::Pcm16, 2, 22050, 22050).bytes);
        sound::AlsaWavePlayer player;
        QElapsedTimer clock;
        clock.start();
        player.play(path, keepPlaying);
        QVERIFY2(clock.elapsed() < 100, qPrintable(QString::number(clock.elapsed())));
    }
};

QTEST_GUILESS_MAIN(TestWavePlayer)
#include "test_wave_player.moc"
