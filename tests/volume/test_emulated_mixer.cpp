// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The emulated Sound-Blaster-style mixer, the scaling between levels and a mixer's raw
// range, and the in-memory master volume used where no system mixer answers.

#include <QtTest>
#include <optional>
#include <vector>

#include "EmulatedMixer.h"
#include "InMemoryMasterVolume.h"
#include "LevelScaling.h"
#include "MasterVolume.h"
#include "SystemMasterVolume.h"

using namespace horatell;

using volume::EmulatedMixer;
using volume::StereoLevels;

namespace {

// The system's master volume as a test sees it: levels to hand out, the levels written,
// a mute switch, and a switch that makes every call fail.
class FakeMasterVolume : public volume::MasterVolumeControl {
public:
    std::optional<StereoLevels> levels() override {
        if (failing) {
            return std::nullopt;
        }
        return current;
    }
    bool setLevels(StereoLevels levels) override {
        if (failing) {
            return false;
        }
        written.push_back(levels);
        current = levels;
        return true;
    }
    bool switchOn() override {
        if (failing || switchFails) {
            return false;
        }
        muted = false;
        return true;
    }

    StereoLevels current{};
    std::vector<StereoLevels> written;
    bool muted = false;
    bool failing = false;
    bool switchFails = false;
};

struct MixerWithFake {
    MixerWithFake() {
        auto owned = std::make_unique<FakeMasterVolume>();
        fake = owned.get();
        mixer = std::make_unique<EmulatedMixer>(std::move(owned));
    }
    FakeMasterVolume* fake;
    std::unique_ptr<EmulatedMixer> mixer;
};

constexpr std::int16_t IndexPort = 0x224;
constexpr std::int16_t DataPort = 0x225;

}  // namespace

class TestEmulatedMixer : public QObject {
    Q_OBJECT

private slots:
    void indexPortSelectsAndReportsRegister() {
        MixerWithFake m;
        QCOMPARE(m.mixer->readPort(IndexPort), std::optional<std::int16_t>(0x00));
        QVERIFY(m.mixer->writePort(IndexPort, 0x22));
        QCOMPARE(m.mixer->readPort(IndexPort), std::optional<std::int16_t>(0x22));
        // Only the low byte reaches the port.
        QVERIFY(m.mixer->writePort(IndexPort, 0x104));
        QCOMPARE(m.mixer->readPort(IndexPort), std::optional<std::int16_t>(0x04));
    }

    void masterRegisterPacksLevels_data() {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("byte");
        QTest::newRow("0/0") << 0 << 0 << 0x00;
        QTest::newRow("10/3") << 10 << 3 << 0xA3;
        QTest::newRow("3/10") << 3 << 10 << 0x3A;
        QTest::newRow("15/15") << 15 << 15 << 0xFF;
    }

    void masterRegisterPacksLevels() {
        QFETCH(int, left);
        QFETCH(int, right);
        QFETCH(int, byte);
        const StereoLevels levels{static_cast<std::int16_t>(left),
                                  static_cast<std::int16_t>(right)};

        MixerWithFake reading;
        reading.fake->current = levels;
        QVERIFY(reading.mixer->writePort(IndexPort, 0x22));
        QCOMPARE(reading.mixer->readPort(DataPort), std::optional<std::int16_t>(byte));

        MixerWithFake writing;
        QVERIFY(writing.mixer->writePort(IndexPort, 0x22));
        // The high byte of the value is not part of the port write.
        QVERIFY(writing.mixer->writePort(DataPort, static_cast<std::int16_t>(0x100 | byte)));
        QCOMPARE(writing.fake->written, std::vector<StereoLevels>{levels});
    }

    void otherRegistersReadConstantAndIgnoreWrites_data() {
        QTest::addColumn<int>("reg");
        QTest::newRow("reset register 0x00") << 0x00;
        QTest::newRow("voice volume 0x04") << 0x04;
        QTest::newRow("0x23, next to master") << 0x23;
        QTest::newRow("0xFF") << 0xFF;
    }

    void otherRegistersReadConstantAndIgnoreWrites() {
        QFETCH(int, reg);
        MixerWithFake m;
        m.fake->current = {10, 3};
        QVERIFY(m.mixer->writePort(IndexPort, static_cast<std::int16_t>(reg)));
        QVERIFY(m.mixer->writePort(DataPort, 0x5A));
        QCOMPARE(m.mixer->readPort(DataPort), std::optional<std::int16_t>(0x00));
        QVERIFY(m.fake->written.empty());
        QVERIFY(m.mixer->writePort(IndexPort, 0x22));
        QCOMPARE(m.mixer->readPort(DataPort), std::optional<std::int16_t>(0xA3));
    }

    void otherPortsReadFFAndIgnoreWrites() {
        MixerWithFake m;
        QVERIFY(m.mixer->writePort(IndexPort, 0x22));
        for (std::int16_t port : {0x220, 0x223, 0x226, 0x388}) {
            QVERIFY(m.mixer->writePort(port, 0x11));
            QCOMPARE(m.mixer->readPort(port), std::optional<std::int16_t>(0xFF));
        }
        QVERIFY(m.fake->written.empty());
        QCOMPARE(m.mixer->readPort(IndexPort), std::optional<std::int16_t>(0x22));
    }

    void backendFailureFailsTheDataPort() {
        MixerWithFake m;
        m.fake->failing = true;
        QVERIFY(m.mixer->writePort(IndexPort, 0x22));
        QCOMPARE(m.mixer->readPort(DataPort), std::nullopt);
        QVERIFY(!m.mixer->writePort(DataPort, 0xA3));
        // The index port is the mixer's own and keeps working.
        QCOMPARE(m.mixer->readPort(IndexPort), std::optional<std::int16_t>(0x22));
    }

    // Only a write that raises a channel, or asks for the top of both, turns a muted
    // master on.
    void raisingWriteSwitchesMutedMasterOn_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("byte");
        QTest::addColumn<bool>("switchedOn");
        QTest::newRow("left up 8/8 -> 9/8") << 0x88 << 0x98 << true;
        QTest::newRow("right up 9/8 -> 9/9") << 0x98 << 0x99 << true;
        QTest::newRow("from silence 0/0 -> 1/0") << 0x00 << 0x10 << true;
        QTest::newRow("left up, right down") << 0x88 << 0x97 << true;
        QTest::newRow("right down 9/9 -> 9/8") << 0x99 << 0x98 << false;
        QTest::newRow("down to 0/0") << 0x10 << 0x00 << false;
        QTest::newRow("same levels") << 0x88 << 0x88 << false;
        QTest::newRow("the top again 15/15") << 0xFF << 0xFF << true;
        QTest::newRow("down from the top 15/15 -> 15/14") << 0xFF << 0xFE << false;
    }

    void raisingWriteSwitchesMutedMasterOn() {
        QFETCH(int, before);
        QFETCH(int, byte);
        QFETCH(bool, switchedOn);
        MixerWithFake m;
        m.fake->current = StereoLevels::unpacked(static_cast<std::int16_t>(before));
        m.fake->muted = true;
        QVERIFY(m.mixer->writePort(IndexPort, 0x22));
        QVERIFY(m.mixer->writePort(DataPort, static_cast<std::int16_t>(byte)));
        QCOMPARE(m.fake->current, StereoLevels::unpacked(static_cast<std::int16_t>(byte)));
        QCOMPARE(m.fake->muted, !switchedOn);
    }

    // The buttons as a user presses them on a muted master.
    void stepUpUnmutesAndStepDownToSilenceDoesNot() {
        MixerWithFake m;
        volume::MasterVolume volume(*m.mixer);
        m.fake->current = {1, 1};
        m.fake->muted = true;
        QVERIFY(volume.stepDown());
        QCOMPARE(m.fake->current, (StereoLevels{0, 0}));
        QVERIFY(m.fake->muted);
        QVERIFY(volume.stepUp());
        QCOMPARE(m.fake->current, (StereoLevels{1, 1}));
        QVERIFY(!m.fake->muted);

        // At 100 %, muted: plus has no level left to raise, and still turns the sound on.
        m.fake->current = {15, 15};
        m.fake->muted = true;
        QVERIFY(volume.stepDown());
        QCOMPARE(m.fake->current, (StereoLevels{14, 14}));
        QVERIFY(m.fake->muted);
        m.fake->current = {15, 15};
        QVERIFY(volume.stepUp());
        QCOMPARE(m.fake->current, (StereoLevels{15, 15}));
        QVERIFY(!m.fake->muted);

        // A switch that will not turn on fails the click as a failed level write does.
        m.fake->muted = true;
        m.fake->switchFails = true;
        QVERIFY(!volume.stepUp());
    }

    void masterOpensAtItsFirstUse() {
        int opened = 0;
        EmulatedMixer mixer([&opened] {
            ++opened;
            return std::make_unique<volume::InMemoryMasterVolume>();
        });
        // Selecting the register and touching other ports or registers opens nothing.
        QVERIFY(mixer.writePort(0x224, 0x22));
        QCOMPARE(mixer.readPort(0x224), std::optional<std::int16_t>(0x22));
        QCOMPARE(mixer.readPort(0x226), std::optional<std::int16_t>(0xFF));
        QCOMPARE(opened, 0);
        QCOMPARE(mixer.readPort(0x225), std::optional<std::int16_t>(0xCC));
        QVERIFY(mixer.writePort(0x225, 0x99));
        QCOMPARE(mixer.readPort(0x225), std::optional<std::int16_t>(0x99));
        QCOMPARE(opened, 1);
    }

    void everyLevelRoundTripsThroughRawRange_data() {
        QTest::addColumn<long>("min");
        QTest::addColumn<long>("max");
        QTest::newRow("sound card 0..87") << 0L << 87L;
        QTest::newRow("sound server 0..65536") << 0L << 65536L;
        QTest::newRow("offset range 10..25, one raw step a level") << 10L << 25L;
    }

    void everyLevelRoundTripsThroughRawRange() {
        QFETCH(long, min);
        QFETCH(long, max);
        QCOMPARE(volume::rawFromLevel(0, min, max), min);
        QCOMPARE(volume::rawFromLevel(15, min, max), max);
        long previous = min - 1;
        for (std::int16_t level = 0; level <= 15; ++level) {
            const long raw = volume::rawFromLevel(level, min, max);
            QVERIFY2(raw > previous, qPrintable(QString("level %1").arg(level)));
            QCOMPARE(volume::levelFromRaw(raw, min, max), level);
            previous = raw;
        }
    }

    void rawValuesScaleToNearestLevel_data() {
        QTest::addColumn<long>("raw");
        QTest::addColumn<long>("max");
        QTest::addColumn<int>("level");
        QTest::newRow("65536 * 10/15 = 43690.7") << 43691L << 65536L << 10;
        QTest::newRow("just below the 10/11 midpoint") << 45874L << 65536L << 10;
        QTest::newRow("just above the 10/11 midpoint") << 45877L << 65536L << 11;
        QTest::newRow("87: 2.9 of a level is 3") << 17L << 87L << 3;
        QTest::newRow("below the range") << -5L << 87L << 0;
        QTest::newRow("above the range") << 90L << 87L << 15;
        QTest::newRow("empty range") << 5L << 0L << 0;
    }

    void rawValuesScaleToNearestLevel() {
        QFETCH(long, raw);
        QFETCH(long, max);
        QFETCH(int, level);
        QCOMPARE(volume::levelFromRaw(raw, 0, max), level);
    }

    void inMemoryFallbackStartsAtCCAndKeepsWrites() {
        EmulatedMixer mixer(std::make_unique<volume::InMemoryMasterVolume>());
        QVERIFY(mixer.writePort(IndexPort, 0x22));
        QCOMPARE(mixer.readPort(DataPort), std::optional<std::int16_t>(0xCC));
        QVERIFY(mixer.writePort(DataPort, 0x5E));
        QCOMPARE(mixer.readPort(DataPort), std::optional<std::int16_t>(0x5E));

        volume::InMemoryMasterVolume direct;
        QVERIFY(direct.setLevels({-3, 40}));
        QCOMPARE(direct.levels(), std::optional<StereoLevels>(StereoLevels{0, 15}));
    }

    // What a user without a mixer sees: the head starts at 12 and the buttons move it.
    void buttonsWorkOnTheFallback() {
        EmulatedMixer mixer(std::make_unique<volume::InMemoryMasterVolume>());
        volume::MasterVolume volume(mixer);
        QVERIFY(volume.readLevels());
        QCOMPARE(volume.headX(), 76);
        QVERIFY(volume.stepUp());
        QVERIFY(volume.stepUp());
        QCOMPARE(volume.headX(), 89);
        QCOMPARE(mixer.master().levels(), std::optional<StereoLevels>(StereoLevels{14, 14}));
    }

    // No mixer at all is an expected fallback: no warning, the level in memory, and still
    // none when it is tried again at the next song.
    void unknownCardFallsBackToMemory() {
        QTest::failOnWarning(QRegularExpression("mixer"));
        auto master = volume::openSystemMasterVolume("horatell_no_such_card");
        auto* fallback = dynamic_cast<volume::FallbackMasterVolume*>(master.get());
        QVERIFY(fallback);
        QCOMPARE(master->levels(), std::optional<StereoLevels>(StereoLevels{12, 12}));
        QVERIFY(!fallback->usingSystem());
        QVERIFY(master->setLevels({3, 4}));
        master->reconnect();
        QCOMPARE(master->levels(), std::optional<StereoLevels>(StereoLevels{3, 4}));
        QVERIFY(!fallback->usingSystem());
    }

    // The sound server ends while a song plays: the mixer that answered fails. The click
    // steps the level in memory from where the mixer stood, with one warning; the next
    // song tries the mixer again, and uses it once it answers.
    void failedMixerGivesWayToMemoryUntilTheNextSong() {
        QTest::failOnWarning(QRegularExpression("mixer"));
        auto owned = std::make_unique<FakeMasterVolume>();
        FakeMasterVolume* fake = owned.get();
        fake->current = {10, 10};
        EmulatedMixer mixer([&owned] {
            return std::make_unique<volume::FallbackMasterVolume>(std::move(owned), "fake");
        });
        volume::MasterVolume volume(mixer);
        QVERIFY(volume.readLevels());
        QCOMPARE(volume.headX(), 64);

        fake->failing = true;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("mixer on fake stopped answering"));
        QVERIFY(volume.stepUp());
        QCOMPARE(volume.headX(), 70);
        // Back, but this song keeps to the level in memory.
        fake->failing = false;
        fake->current = {2, 2};
        QVERIFY(volume.stepUp());
        QCOMPARE(volume.headX(), 76);
        QVERIFY(fake->written.empty());

        QVERIFY(volume.readLevels());
        QCOMPARE(volume.headX(), 12);
        QVERIFY(volume.stepDown());
        QCOMPARE(fake->current, (StereoLevels{1, 1}));

        // Gone again: one more warning, and none at the songs that find it still gone,
        // which keep the level in memory as it was left.
        fake->failing = true;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("mixer on fake stopped answering"));
        QVERIFY(volume.readLevels());
        QCOMPARE(volume.headX(), 6);
        QVERIFY(volume.stepUp());
        QVERIFY(volume.readLevels());
        QCOMPARE(volume.headX(), 12);
    }
};

QTEST_APPLESS_MAIN(TestEmulatedMixer)
#include "test_emulated_mixer.moc"
