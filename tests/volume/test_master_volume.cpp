// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The mixer-port protocol of the volume buttons, against a stand-in port device that plays
// one master register and records every port call.

#include <QtTest>
#include <deque>
#include <optional>
#include <vector>

#include "MasterVolume.h"

using namespace horatell;

using volume::MasterVolume;

namespace {

// One recorded port access; the defaulted equality lets whole call lists be compared with
// QCOMPARE.
struct PortCall {
    enum Kind { In, Out } kind;
    int port;
    int value;  // the value written; 0 for a read
    bool operator==(const PortCall&) const = default;
};

PortCall in(int port) {
    return {PortCall::In, port, 0};
}
PortCall out(int port, int value) {
    return {PortCall::Out, port, value};
}

// A card with one register behind the data port: reads give it (or the queued answers
// first), writes replace it. The call numbered failingCall fails, and so does every call
// after it, as with a port library that went away.
class RecordingPorts : public volume::PortDevice {
public:
    explicit RecordingPorts(std::int16_t masterRegister) : masterRegister(masterRegister) {}

    // Each call is logged before the failure check, so a failing call still counts in calls. This
    // is why failingPortStopsTheProcedure expects failingCall + 1 entries.
    std::optional<std::int16_t> readPort(std::int16_t port) override {
        calls.push_back(in(port));
        if (failed()) {
            return std::nullopt;
        }
        // Reads of any port other than 0x225 answer 0xFF and never touch the register or the
        // queue.
        if (port != 0x225) {
            return 0xFF;
        }
        // Queued answers go out front first, one per read of 0x225. Once the queue is empty, reads
        // fall back to the register, so a test can make the two reads of one reading differ.
        if (!queuedReads.empty()) {
            const auto value = queuedReads.front();
            queuedReads.pop_front();
            return value;
        }
        return masterRegister;
    }

    // Like reads, writes are logged first. Only writes to 0x225 change the register; others, such
    // as the 0x22 written to 0x224, succeed and are kept only in the log.
    bool writePort(std::int16_t port, std::int16_t value) override {
        calls.push_back(out(port, value));
        if (failed()) {
            return false;
        }
        if (port == 0x225) {
            masterRegister = value;
        }
        return true;
    }

    // Keeps only the values written to 0x225, in call order, dropping selects and reads.
    std::vector<int> dataWrites() const {
        std::vector<int> values;
        for (const auto& call : calls) {
            if (call.kind == PortCall::Out && call.port == 0x225) {
                values.push_back(call.value);
            }
        }
        return values;
    }

    std::int16_t masterRegister;
    std::deque<std::int16_t> queuedReads;
    // Zero-based index of the first call that fails; empty means no call fails.
    std::optional<std::size_t> failingCall;
    std::vector<PortCall> calls;

private:
    // This runs after the push, so with failingCall 2 the third call (size 3 > 2) is the first to
    // fail, and every later one fails too.
    bool failed() const { return failingCall && calls.size() > *failingCall; }
};

// One reading of the levels: select by writing 0x22 to 0x224, then read 0x225 twice.
const std::vector<PortCall> MasterReading = {out(0x224, 0x22), in(0x225), in(0x225)};

}  // namespace

// Needed so Direction can be a QTest data column.
Q_DECLARE_METATYPE(MasterVolume::Direction)

class TestMasterVolume : public QObject {
    Q_OBJECT

private slots:
    // The register holds 0xA3, yet the levels and head stay 0 and no port is touched until a
    // reading is asked for.
    void startsAtZeroBeforeAnyReading() {
        RecordingPorts ports(0xA3);
        MasterVolume volume(ports);
        QCOMPARE(volume.leftLevel(), 0);
        QCOMPARE(volume.rightLevel(), 0);
        QCOMPARE(volume.headX(), 0);
        // Every head position of the scale picture, 0 to 16.
        const std::array<std::int16_t, 17> positions{0,  6,  12, 19, 25, 32, 38, 44, 51,
                                                     57, 64, 70, 76, 83, 89, 96, 102};
        QCOMPARE(MasterVolume::HeadPositions, positions);
        QVERIFY(ports.calls.empty());
    }

    // Worked case 0xA3: left is the high nibble 10 and right the low nibble 3, so s is 13. Half of
    // that, 6.5, rounds to the even 6, and HeadPositions[6] is 38. For 0x1C5, left is (0x1C5 >> 4)
    // & 0xF = 12, so bit 8 is dropped. Right is 5, s is 17, 8.5 rounds to 8, and the head is at
    // 51.
    void readingPlacesHead_data() {
        QTest::addColumn<std::vector<std::int16_t>>("reads");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("headX");
        // Index round-half-even((left + right) / 2); s is left + right.
        QTest::newRow("s 0") << std::vector<std::int16_t>{0x00, 0x00} << 0 << 0 << 0;
        QTest::newRow("s 1: 0.5 -> 0") << std::vector<std::int16_t>{0x10, 0x10} << 1 << 0 << 0;
        QTest::newRow("s 3: 1.5 -> 2") << std::vector<std::int16_t>{0x21, 0x21} << 2 << 1 << 12;
        QTest::newRow("s 5: 2.5 -> 2") << std::vector<std::int16_t>{0x32, 0x32} << 3 << 2 << 12;
        QTest::newRow("0xA3, s 13: 6.5 -> 6")
            << std::vector<std::int16_t>{0xA3, 0xA3} << 10 << 3 << 38;
        QTest::newRow("s 16") << std::vector<std::int16_t>{0x88, 0x88} << 8 << 8 << 51;
        QTest::newRow("s 29: 14.5 -> 14")
            << std::vector<std::int16_t>{0xFE, 0xFE} << 15 << 14 << 89;
        QTest::newRow("s 30") << std::vector<std::int16_t>{0xFF, 0xFF} << 15 << 15 << 96;
        // Left comes from the first read's high bits, right from the second read's low bits.
        QTest::newRow("two reads differ") << std::vector<std::int16_t>{0xA0, 0x03} << 10 << 3 << 38;
        QTest::newRow("a byte above 255")
            << std::vector<std::int16_t>{0x1C5, 0x1C5} << 12 << 5 << 51;
    }

    // The register starts at 0, so only the queued answers can produce the expected levels.
    void readingPlacesHead() {
        QFETCH(std::vector<std::int16_t>, reads);
        QFETCH(int, left);
        QFETCH(int, right);
        QFETCH(int, headX);
        RecordingPorts ports(0x00);
        ports.queuedReads.assign(reads.begin(), reads.end());
        MasterVolume volume(ports);

        QVERIFY(volume.readLevels());

        QCOMPARE(volume.leftLevel(), left);
        QCOMPARE(volume.rightLevel(), right);
        QCOMPARE(volume.headX(), headX);
        QCOMPARE(ports.calls, MasterReading);
    }

    // Each click reads first and then writes one level per write. Going down, right steps first
    // (8/8 writes 0x87, then 0x77); going up, left steps first (7/7 writes 0x87, then 0x88). A
    // level already at its limit is not stepped. At 0/0 going down nothing is written, yet the
    // click still reports success.
    void clickStepsAndWrites_data() {
        QTest::addColumn<MasterVolume::Direction>("direction");
        QTest::addColumn<int>("start");
        QTest::addColumn<std::vector<int>>("writes");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("headX");
        const auto down = MasterVolume::Direction::Down;
        const auto up = MasterVolume::Direction::Up;
        QTest::newRow("down at 0/0") << down << 0x00 << std::vector<int>{} << 0 << 0 << 0;
        // At the top the levels are written unchanged: the mixer's cue to unmute.
        QTest::newRow("up at 15/15") << up << 0xFF << std::vector<int>{0xFF} << 15 << 15 << 96;
        QTest::newRow("up at 14/15") << up << 0xEF << std::vector<int>{0xFF} << 15 << 15 << 96;
        QTest::newRow("down from 8/8, right first")
            << down << 0x88 << std::vector<int>{0x87, 0x77} << 7 << 7 << 44;
        QTest::newRow("up from 7/7, left first")
            << up << 0x77 << std::vector<int>{0x87, 0x88} << 8 << 8 << 51;
        // Only right can rise here: 15/13 gives s 28, index 14, head 89.
        QTest::newRow("up at 15/12: 13.5 -> 14")
            << up << 0xFC << std::vector<int>{0xFD} << 15 << 13 << 89;
        // Right alone falls to 4: s 4 gives index 2 and head 12.
        QTest::newRow("down at 0/5") << down << 0x05 << std::vector<int>{0x04} << 0 << 4 << 12;
        QTest::newRow("down at 3/0") << down << 0x30 << std::vector<int>{0x20} << 2 << 0 << 6;
    }

    // No readLevels here: the step itself must do the reading shown in MasterReading.
    void clickStepsAndWrites() {
        QFETCH(MasterVolume::Direction, direction);
        QFETCH(int, start);
        QFETCH(std::vector<int>, writes);
        QFETCH(int, left);
        QFETCH(int, right);
        QFETCH(int, headX);
        RecordingPorts ports(static_cast<std::int16_t>(start));
        MasterVolume volume(ports);

        const bool done =
            direction == MasterVolume::Direction::Down ? volume.stepDown() : volume.stepUp();

        QVERIFY(done);
        QCOMPARE(volume.leftLevel(), left);
        QCOMPARE(volume.rightLevel(), right);
        QCOMPARE(volume.headX(), headX);
        // The exact sequence: the levels are read again, then only data-port writes follow.
        auto expected = MasterReading;
        for (int value : writes) {
            expected.push_back(out(0x225, value));
        }
        QCOMPARE(ports.calls, expected);
    }

    // The second click does not trust the 9/9 it wrote. It reads 3/3 anew and writes 0x43, then
    // 0x44. The head then sits at 4/4: s 8, index 4, position 25.
    void clickRespectsChangeMadeElsewhere() {
        RecordingPorts ports(0x88);
        MasterVolume volume(ports);
        QVERIFY(volume.readLevels());
        QVERIFY(volume.stepUp());
        QCOMPARE(ports.masterRegister, 0x99);

        ports.masterRegister = 0x33;  // the desktop's volume control turned it down
        QVERIFY(volume.stepUp());

        QCOMPARE(ports.dataWrites(), (std::vector<int>{0x98, 0x99, 0x43, 0x44}));
        QCOMPARE(volume.headX(), 25);
    }

    // From 10/3 both levels move one per click until one hits its limit; then only the other
    // moves. Up: left reaches 15 at 0xF8, and right alone climbs 0xF9, 0xFA. Down: right reaches 0
    // at 0x70, and left alone falls 0x60, 0x50.
    void unequalLevelsKeepTheirDifference_data() {
        QTest::addColumn<MasterVolume::Direction>("direction");
        QTest::addColumn<std::vector<int>>("registerAfterEachClick");
        QTest::newRow("up from 10/3") << MasterVolume::Direction::Up
                                      << std::vector<int>{0xB4, 0xC5, 0xD6, 0xE7, 0xF8, 0xF9, 0xFA};
        QTest::newRow("down from 10/3")
            << MasterVolume::Direction::Down << std::vector<int>{0x92, 0x81, 0x70, 0x60, 0x50};
    }

    // Uses the direction-taking step rather than stepUp or stepDown, so that entry point is
    // covered too.
    void unequalLevelsKeepTheirDifference() {
        QFETCH(MasterVolume::Direction, direction);
        QFETCH(std::vector<int>, registerAfterEachClick);
        RecordingPorts ports(0xA3);
        MasterVolume volume(ports);
        QVERIFY(volume.readLevels());

        std::vector<int> seen;
        for (std::size_t click = 0; click < registerAfterEachClick.size(); ++click) {
            QVERIFY(volume.step(direction));
            seen.push_back(ports.masterRegister);
        }
        QCOMPARE(seen, registerAfterEachClick);
    }

    // Levels set before the failure remain. A failed second read leaves left 8 from the first
    // read. A failed first write already shows right 7, and a failed second write shows 7/7. The
    // head stays 0 in every row.
    void failingPortStopsTheProcedure_data() {
        QTest::addColumn<bool>("step");
        QTest::addColumn<int>("failingCall");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        // A click down from 8/8 makes five calls: select, two reads, two writes.
        QTest::newRow("reading: select fails") << false << 0 << 0 << 0;
        QTest::newRow("reading: first read fails") << false << 1 << 0 << 0;
        QTest::newRow("reading: second read fails") << false << 2 << 8 << 0;
        QTest::newRow("step: select fails") << true << 0 << 0 << 0;
        QTest::newRow("step: second read fails") << true << 2 << 8 << 0;
        QTest::newRow("step: first write fails") << true << 3 << 8 << 7;
        QTest::newRow("step: second write fails") << true << 4 << 7 << 7;
    }

    // After the failing call nothing more is attempted, so the log ends with it.
    void failingPortStopsTheProcedure() {
        QFETCH(bool, step);
        QFETCH(int, failingCall);
        QFETCH(int, left);
        QFETCH(int, right);
        RecordingPorts ports(0x88);
        ports.failingCall = static_cast<std::size_t>(failingCall);
        MasterVolume volume(ports);

        const bool done = step ? volume.stepDown() : volume.readLevels();

        QVERIFY(!done);
        QCOMPARE(ports.calls.size(), static_cast<std::size_t>(failingCall + 1));
        QCOMPARE(volume.leftLevel(), left);
        QCOMPARE(volume.rightLevel(), right);
        QCOMPARE(volume.headX(), 0);
    }
};

// Runs the tests without a QApplication; no widgets are made.
QTEST_APPLESS_MAIN(TestMasterVolume)
#include "test_master_volume.moc"
