#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <initializer_list>

#include "MidiFile.h"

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

std::optional<player::MidiFileInfo> read(const QByteArray& bytes) {
    return player::readMidiFile(
        {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())});
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A one-track song of 0.5 s that the rejection cases below break in one place each.
QByteArray validSong() {
    return song(0, 96, {track({noteOn(0, 60), noteOff(96, 60), endOfTrack(0)})});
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

}  // namespace

class MidiFileTest : public QObject {
    Q_OBJECT

  private slots:
    void readsDurationFromTempoMap_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("trackCount");
        QTest::addColumn<qulonglong>("lastTick");
        QTest::addColumn<qulonglong>("noteOns");
        QTest::addColumn<double>("seconds");

        // 96 ticks per quarter at the default 500000 us: 384 + 192 + a late End of Track 96
        // = 672 ticks = 7 quarters = 3.5 s.
        QTest::newRow("format 0, default tempo")
            << song(0, 96,
                    {track({midiEvent(0, {0xC0, 0}), noteOn(0, 60), noteOff(384, 60), noteOn(0, 64),
                            noteOff(192, 64), endOfTrack(96)})})
            << 0 << 1 << 672ull << 2ull << 3.5;

        QTest::newRow("format 1, tempo change mid-song")
            << tempoChangeSong() << 1 << 2 << 3600ull << 1ull << 3.8;

        // 100 ticks per quarter, notes in track 0 until tick 400. The tempo map is spread over
        // all three tracks and interleaves: 250000 us from tick 0 (track 1), 500000 from 100
        // (track 2), 1000000 from 200 (track 1), 2000000 from 300 (track 0).
        // 1 quarter each: 0.25 + 0.5 + 1.0 + 2.0 = 3.75 s.
        QTest::newRow("tempo in every track, interleaved")
            << song(
                   1, 100,
                   {track({noteOn(0, 60), setTempo(300, 2000000), noteOff(100, 60), endOfTrack(0)}),
                    track({setTempo(0, 250000), setTempo(200, 1000000), endOfTrack(0)}),
                    track({setTempo(100, 500000), endOfTrack(0)})})
            << 1 << 3 << 400ull << 1ull << 3.75;

        // Running status carries note-ons (velocity 0 ends a note), a program change and a
        // pitch bend. Ticks 0, 240, 480, 720, then 960 and End of Track at 1440: 3 quarters
        // at 480 per quarter = 1.5 s.
        QTest::newRow("running status")
            << song(0, 480,
                    {track({midiEvent(0, {0x90, 60, 100}), midiEvent(240, {62, 100}),
                            midiEvent(240, {64, 100}), midiEvent(240, {60, 0}),
                            midiEvent(0, {62, 0}), midiEvent(0, {64, 0}), midiEvent(0, {0xC1, 5}),
                            midiEvent(240, {6}), midiEvent(0, {0xE1, 0x00, 0x40}),
                            midiEvent(0, {0x10, 0x40}), endOfTrack(480)})})
            << 0 << 1 << 1440ull << 3ull << 1.5;

        // A longer header, unknown chunks before and between tracks, sysex in both forms, a
        // text event, stray bytes after End of Track inside the chunk and after the last
        // track. 192 per quarter at 750000 us: 576 ticks = 3 quarters = 2.25 s.
        QTest::newRow("extra header bytes, unknown chunks, sysex, trailing bytes")
            << chunk("MThd", raw({0, 1, 0, 2, 0, 192, 0xAB, 0xCD})) +
                   chunk("XFIH", raw({1, 2, 3})) + track({setTempo(0, 750000), endOfTrack(0)}) +
                   chunk("Junk", QByteArray()) +
                   track({midiEvent(0, {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7}),
                          midiEvent(0, {0xF7, 0x02, 0xF3, 0x01}),
                          midiEvent(0, {0xFF, 0x01, 0x02, 'h', 'i'}), noteOn(0, 60),
                          noteOff(384, 60), endOfTrack(192), raw({0x00, 0x90})}) +
                   raw({0xDE, 0xAD})
            << 1 << 2 << 576ull << 1ull << 2.25;

        // Without End of Track the last event ends the track: 96 ticks = 0.5 s.
        QTest::newRow("no End of Track, chunk ends after an event")
            << song(0, 96, {track({noteOn(0, 60), noteOff(96, 60)})}) << 0 << 1 << 96ull << 1ull
            << 0.5;

        QTest::newRow("empty song")
            << song(0, 96, {track({endOfTrack(0)})}) << 0 << 1 << 0ull << 0ull << 0.0;

        // Largest delta (0x0FFFFFFF) at the finest ticks per quarter (0x7FFF), 1 us per quarter
        // from tick 0: 268435455 / 32767 quarters * 1e-6 s.
        QTest::newRow("largest delta and division")
            << song(0, 0x7FFF, {track({setTempo(0, 1), endOfTrack(0x0FFFFFFF)})}) << 0 << 1
            << 268435455ull << 0ull << 268435455.0 / 32767.0 * 1e-6;
    }

    void readsDurationFromTempoMap() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, format);
        QFETCH(int, trackCount);
        QFETCH(qulonglong, lastTick);
        QFETCH(qulonglong, noteOns);
        QFETCH(double, seconds);

        const auto info = read(bytes);
        QVERIFY(info.has_value());
        QCOMPARE(info->format, format);
        QCOMPARE(info->trackCount, trackCount);
        QCOMPARE(info->lastTick, lastTick);
        QCOMPARE(info->noteOnCount, noteOns);
        QVERIFY2(qAbs(info->durationSeconds - seconds) < 1e-9,
                 qPrintable(QString("%1 s, expected %2 s")
                                .arg(info->durationSeconds, 0, 'g', 17)
                                .arg(seconds, 0, 'g', 17)));
    }

    void readsFileFromDisk() {
        QTemporaryDir dir;
        const QString path = dir.filePath("song.mid");
        QVERIFY(writeFile(path, tempoChangeSong()));
        const auto info = player::readMidiFileAt(path.toStdString());
        QVERIFY(info.has_value());
        QCOMPARE(info->ticksPerQuarter, 480);
        QVERIFY(qAbs(info->durationSeconds - 3.8) < 1e-9);
    }

    void rejectsMalformedFiles_data() {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("bytes");

        const QByteArray good = validSong();
        const QByteArray goodHeader = header(0, 1, 96);
        auto oneTrack = [](std::initializer_list<QByteArray> events) {
            return song(0, 96, {track(events)});
        };
        QByteArray garbage;
        QRandomGenerator random(20240611);
        for (int i = 0; i < 300; ++i) garbage.append(static_cast<char>(random.bounded(256)));

        QTest::newRow("missing file") << false << QByteArray();
        QTest::newRow("empty file") << true << QByteArray();
        QTest::newRow("wave file")
            << true
            << QByteArray("RIFF") + raw({40, 0, 0, 0}) + "WAVEfmt " +
                   raw({16, 0, 0, 0, 1, 0, 1, 0, 0x44, 0xAC, 0, 0, 0x88, 0x58, 1, 0, 2, 0, 16, 0}) +
                   "data" + raw({4, 0, 0, 0, 0, 0, 0x10, 0});
        QTest::newRow("random garbage") << true << garbage;
        QTest::newRow("garbage after a MIDI header") << true << goodHeader + garbage;
        QTest::newRow("MThd alone") << true << QByteArray("MThd");
        QTest::newRow("header shorter than 6") << true << chunk("MThd", raw({0, 0, 0, 1, 0}));
        QTest::newRow("header length past the end")
            << true << QByteArray("MThd") + raw({0x7F, 0xFF, 0xFF, 0xFF}) + goodHeader.mid(8);
        QTest::newRow("header only") << true << goodHeader;
        QTest::newRow("format 2") << true << header(2, 1, 96) + good.mid(14);
        QTest::newRow("format 3") << true << header(3, 1, 96) + good.mid(14);
        QTest::newRow("format 0 with two tracks")
            << true << header(0, 2, 96) + good.mid(14) + good.mid(14);
        QTest::newRow("zero tracks declared, one present")
            << true << header(1, 0, 96) + good.mid(14);
        QTest::newRow("two tracks declared, one present")
            << true << header(1, 2, 96) + good.mid(14);
        QTest::newRow("SMPTE division") << true << header(0, 1, 0xE728) + good.mid(14);
        QTest::newRow("zero ticks per quarter") << true << header(0, 1, 0) + good.mid(14);

        const QByteArray events = noteOn(0, 60) + noteOff(96, 60) + endOfTrack(0);
        QTest::newRow("track length one past the end")
            << true << goodHeader + "MTrk" + bigEndian(events.size() + 1, 4) + events;
        QTest::newRow("track length 4 GB")
            << true << goodHeader + "MTrk" + raw({0xFF, 0xFF, 0xFF, 0xFF}) + events;
        // The file goes on, but the last byte of End of Track lies outside its chunk.
        QTest::newRow("event runs past its chunk")
            << true << goodHeader + "MTrk" + bigEndian(events.size() - 1, 4) + events;
        QTest::newRow("unknown chunk past the end")
            << true << goodHeader + "XFIH" + raw({0, 0, 1, 0}) + raw({1, 2, 3});
        QTest::newRow("chunk type not ASCII")
            << true << goodHeader + chunk("\xE0\x01\x02\x03", {}) + good.mid(14);

        QTest::newRow("delta of 5 bytes")
            << true
            << oneTrack({raw({0x81, 0x80, 0x80, 0x80, 0x00, 0x90, 60, 100}), endOfTrack(0)});
        QTest::newRow("meta length of 5 bytes")
            << true
            << oneTrack({raw({0, 0xFF, 0x01, 0x80, 0x80, 0x80, 0x80, 0x01, 'x'}), endOfTrack(0)});
        QTest::newRow("data byte 0x80")
            << true << oneTrack({midiEvent(0, {0x90, 60, 0x80}), endOfTrack(0)});
        QTest::newRow("data byte 0xFF in a program change")
            << true << oneTrack({midiEvent(0, {0xC0, 0xFF}), endOfTrack(0)});
        QTest::newRow("data byte before any status")
            << true << oneTrack({midiEvent(0, {60, 100}), endOfTrack(0)});
        QTest::newRow("running status after a meta event")
            << true
            << oneTrack({noteOn(0, 60), midiEvent(0, {0xFF, 0x01, 0x01, 'x'}),
                         midiEvent(96, {60, 0}), endOfTrack(0)});
        QTest::newRow("running status after sysex")
            << true
            << oneTrack({noteOn(0, 60), midiEvent(0, {0xF0, 0x01, 0xF7}), midiEvent(96, {60, 0}),
                         endOfTrack(0)});
        QTest::newRow("song position (system common)")
            << true << oneTrack({midiEvent(0, {0xF2, 0x00, 0x00}), endOfTrack(0)});
        QTest::newRow("timing clock (real time)")
            << true << oneTrack({midiEvent(0, {0xF8}), endOfTrack(0)});
        QTest::newRow("set tempo of 2 bytes")
            << true << oneTrack({midiEvent(0, {0xFF, 0x51, 0x02, 0x07, 0xA1}), endOfTrack(0)});
        QTest::newRow("tempo 0") << true << oneTrack({setTempo(0, 0), endOfTrack(0)});
        QTest::newRow("end of track of 1 byte")
            << true << oneTrack({midiEvent(0, {0xFF, 0x2F, 0x01, 0x00})});
        QTest::newRow("time signature of 3 bytes")
            << true << oneTrack({midiEvent(0, {0xFF, 0x58, 0x03, 4, 2, 24}), endOfTrack(0)});
        QTest::newRow("sysex past its chunk")
            << true << oneTrack({midiEvent(0, {0xF0, 0x7F, 0x01, 0xF7}), endOfTrack(0)});
        QTest::newRow("meta without type at the chunk end")
            << true << oneTrack({midiEvent(0, {0xFF})});
        QTest::newRow("delta without event at the chunk end") << true << oneTrack({raw({0x00})});
    }

    void rejectsMalformedFiles() {
        QFETCH(bool, exists);
        QFETCH(QByteArray, bytes);

        QTemporaryDir dir;
        const QString path = dir.filePath("song.mid");
        if (exists) {
            QVERIFY(writeFile(path, bytes));
            QVERIFY(!read(bytes).has_value());
        }
        QVERIFY(!player::readMidiFileAt(path.toStdString()).has_value());
    }

    void rejectsEveryTruncation() {
        const QByteArray bytes = tempoChangeSong();
        QVERIFY(read(bytes).has_value());
        for (int length = 0; length < bytes.size(); ++length) {
            QVERIFY2(
                !read(bytes.left(length)).has_value(),
                qPrintable(
                    QString("accepted the first %1 of %2 bytes").arg(length).arg(bytes.size())));
        }
    }

    void refusesFilesAboveTheSizeCap() {
        QTemporaryDir dir;
        const QString path = dir.filePath("big.mid");
        QByteArray bytes = validSong();
        bytes.append(QByteArray(qsizetype(player::kMaxMidiFileBytes) - bytes.size(), '\0'));

        QVERIFY(writeFile(path, bytes));
        QVERIFY(player::readMidiFileAt(path.toStdString()).has_value());

        bytes.append('\0');
        QVERIFY(writeFile(path, bytes));
        QVERIFY(read(bytes).has_value());
        QVERIFY(!player::readMidiFileAt(path.toStdString()).has_value());
    }

    void refusesMoreEventsThanTheCap() {
        // One program change, then program changes of 2 bytes each by running status (delta 0,
        // program 0), then End of Track.
        auto songOfEvents = [](qsizetype eventCount) {
            const QByteArray body =
                midiEvent(0, {0xC0, 0}) + QByteArray(2 * (eventCount - 2), '\0') + endOfTrack(0);
            return header(0, 1, 96) + chunk("MTrk", body);
        };
        const qsizetype cap = qsizetype(player::kMaxMidiEvents);
        QVERIFY(read(songOfEvents(cap)).has_value());
        QVERIFY(!read(songOfEvents(cap + 1)).has_value());
    }

    void readsCommittedSongs() {
        const QDir songs(qEnvironmentVariable("HORATELL_SOURCE_DIR") + "/assets/songs");
        const QStringList names = songs.entryList({"*.mid"}, QDir::Files);
        if (names.isEmpty()) QSKIP("no songs in assets/songs yet");
        for (const QString& name : names) {
            const auto info = player::readMidiFileAt(songs.filePath(name).toStdString());
            QVERIFY2(info.has_value(), qPrintable(name + " does not parse"));
            QVERIFY2(info->durationSeconds >= 60.0 && info->durationSeconds <= 180.0,
                     qPrintable(QString("%1 lasts %2 s").arg(name).arg(info->durationSeconds)));
            QVERIFY2(info->noteOnCount > 0, qPrintable(name + " has no notes"));
        }
    }
};

QTEST_GUILESS_MAIN(MidiFileTest)
#include "test_midifile.moc"
