// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QtTest>
#include <functional>
#include <string>
#include <vector>

#include "ChimeRules.h"
#include "EventPump.h"
#include "PictureBox.h"
#include "Sounds.h"
#include "TimeOfDay.h"
#include "WavePlayer.h"

namespace {

// The sound device: records what is played; each sound takes its time on the clock.
class RecordingPlayer : public sound::WavePlayer {
public:
    explicit RecordingPlayer(toolkit::SettableTimeOfDay& time) : time_(time) {}
    void play(const std::string& path) override {
        played.push_back(path.substr(path.rfind('/') + 1));
        time_.advance(secondsPerSound);
    }
    std::vector<std::string> played;
    double secondsPerSound = 0;

private:
    toolkit::SettableTimeOfDay& time_;
};

// The event loop: each pump lets a little time pass and may deliver a scripted event.
class ScriptedPump : public toolkit::EventPump {
public:
    explicit ScriptedPump(toolkit::SettableTimeOfDay& time) : time_(time) {}
    void pumpOnce() override {
        ++pumps;
        time_.advance(secondsPerPump);
        if (pending) {
            auto event = std::move(pending);
            pending = nullptr;
            event();
        }
    }
    int pumps = 0;
    double secondsPerPump = 0.01;
    std::function<void()> pending;

private:
    toolkit::SettableTimeOfDay& time_;
};

struct Fixture {
    toolkit::SettableTimeOfDay time;
    RecordingPlayer player{time};
    ScriptedPump pump{time};
    sound::Sounds sounds{player, time, pump};
    Fixture() {
        sounds.setProgramFolder("/opt/horatell/");
        sounds.setChimesEnabled(true);
    }
};

using Names = std::vector<std::string>;

}  // namespace

class TestSounds : public QObject {
    Q_OBJECT
private slots:
    void chimeStrikes_data();
    void chimeStrikes();
    void chimesOff();
    void speechTable();
    void announcement_data();
    void announcement();
    void nestedAnnouncementRunsFirst();
    void waitWithoutTimeDoesNotPump_data();
    void waitWithoutTimeDoesNotPump();
    void waitAcrossMidnightLastsTheAskedTime();
    void pressSinksClicksAndReturns();
    void nestedPressLeavesButtonWhereItStood();
    void fractionalPositionReturnsToWholePixels();
};

void TestSounds::chimeStrikes_data() {
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("strikes");
    QTest::newRow("12:00:00") << 12 << 0 << 0 << 1;
    QTest::newRow("00:00:00") << 0 << 0 << 0 << 1;
    QTest::newRow("07:15:00") << 7 << 15 << 0 << 2;
    QTest::newRow("07:30:00") << 7 << 30 << 0 << 3;
    QTest::newRow("07:45:00") << 7 << 45 << 0 << 4;
    QTest::newRow("07:15:01") << 7 << 15 << 1 << 0;
    QTest::newRow("07:16:00") << 7 << 16 << 0 << 0;
    QTest::newRow("07:05:00") << 7 << 5 << 0 << 0;
    QTest::newRow("23:59:59") << 23 << 59 << 59 << 0;
}

void TestSounds::chimeStrikes() {
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(int, second);
    QFETCH(int, strikes);
    Fixture f;
    f.player.secondsPerSound = 2.0;  // the strike lasts; the quarter was read before it
    f.time.set(hour, minute, second);
    f.sounds.strikeQuarter();
    QCOMPARE(f.player.played, Names(static_cast<std::size_t>(strikes), "CHIMES.MID"));
    QVERIFY(f.sounds.lastSoundPath().empty());  // chimes do not touch the last sound
    QCOMPARE(sound::chimeStrikes(toolkit::timeTextOf(hour * 3600 + minute * 60 + second)), strikes);
}

void TestSounds::chimesOff() {
    Fixture f;
    f.sounds.setChimesEnabled(false);
    for (const int minute : {0, 15, 30, 45}) {
        f.time.set(7, minute, 0);
        f.sounds.strikeQuarter();
    }
    QVERIFY(f.player.played.empty());
}

void TestSounds::speechTable() {
    Fixture f;
    QCOMPARE(f.sounds.speechFile(0), std::string("S_00.QVE"));
    QCOMPARE(f.sounds.speechFile(7), std::string("S_07.QVE"));
    QCOMPARE(f.sounds.speechFile(29), std::string("S_29.QVE"));
    QCOMPARE(f.sounds.speechFile(30), std::string("S_30.QVE"));
    QCOMPARE(f.sounds.speechFile(59), std::string("S_59.QVE"));
    for (const std::size_t unused : {60u, 61u, 62u}) QVERIFY(f.sounds.speechFile(unused).empty());
}

void TestSounds::announcement_data() {
    QTest::addColumn<int>("startSecond");
    QTest::addColumn<double>("secondsPerSound");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("09:05:07") << 9 * 3600 + 5 * 60 + 7 << 0.0
                              << QStringList{"S_Kloc_A.QVE", "S_09.QVE", "S_05.QVE", "S_07.QVE"};
    QTest::newRow("midnight") << 0 << 0.0
                              << QStringList{"S_Kloc_A.QVE", "S_00.QVE", "S_00.QVE", "S_00.QVE"};
    QTest::newRow("23:59:59") << 86399 << 0.0
                              << QStringList{"S_Kloc_A.QVE", "S_23.QVE", "S_59.QVE", "S_59.QVE"};
    // Each number is read after the recording before it has ended.
    QTest::newRow("hour turns while speaking")
        << 10 * 3600 + 59 * 60 + 58 << 1.0
        << QStringList{"S_Kloc_A.QVE", "S_10.QVE", "S_00.QVE", "S_01.QVE"};
}

void TestSounds::announcement() {
    QFETCH(int, startSecond);
    QFETCH(double, secondsPerSound);
    QFETCH(QStringList, expected);
    Fixture f;
    f.time.set(startSecond);
    f.pump.secondsPerPump = 0;
    f.player.secondsPerSound = secondsPerSound;
    f.sounds.sayTheTime();
    QStringList played;
    for (const auto& name : f.player.played) played << QString::fromStdString(name);
    QCOMPARE(played, expected);
    QCOMPARE(f.pump.pumps, 1);
    QCOMPARE(f.sounds.lastSoundPath(), "/opt/horatell/" + expected.last().toStdString());
}

void TestSounds::nestedAnnouncementRunsFirst() {
    Fixture f;
    f.time.set(9, 5, 7);
    f.pump.secondsPerPump = 0;
    f.player.secondsPerSound = 1.0;
    f.pump.pending = [&] { f.sounds.sayTheTime(); };
    f.sounds.sayTheTime();
    // The nested one speaks 09:05:07 to 09:05:10, then the outer one goes on.
    const Names expected{"S_Kloc_A.QVE", "S_09.QVE", "S_05.QVE", "S_10.QVE",
                         "S_Kloc_A.QVE", "S_09.QVE", "S_05.QVE", "S_14.QVE"};
    QCOMPARE(f.player.played, expected);
}

void TestSounds::waitWithoutTimeDoesNotPump_data() {
    QTest::addColumn<double>("seconds");
    QTest::newRow("zero") << 0.0;
    QTest::newRow("negative") << -1.5;
}

void TestSounds::waitWithoutTimeDoesNotPump() {
    QFETCH(double, seconds);
    Fixture f;
    f.time.set(12, 0, 0);
    f.sounds.waitRunningEvents(seconds);
    QCOMPARE(f.pump.pumps, 0);
}

void TestSounds::waitAcrossMidnightLastsTheAskedTime() {
    Fixture f;
    f.time.set(86399.95);
    f.pump.secondsPerPump = 0.01;
    f.sounds.waitRunningEvents(0.2);
    // 0.05 s before midnight and 0.15 s after it, one pump per hundredth.
    QVERIFY2(f.pump.pumps >= 20 && f.pump.pumps <= 21, qPrintable(QString::number(f.pump.pumps)));
    QVERIFY(f.time.secondsSinceMidnight() >= 0.15 && f.time.secondsSinceMidnight() < 0.17);
}

void TestSounds::pressSinksClicksAndReturns() {
    Fixture f;
    toolkit::PictureBox button;
    button.moveTo(3, 19);
    QPoint whilePaused;
    f.pump.pending = [&] { whilePaused = button.pos(); };
    f.sounds.pressButton(button);
    QCOMPARE(whilePaused, QPoint(2, 20));
    QCOMPARE(button.pos(), QPoint(3, 19));
    QCOMPARE(f.player.played, Names{"blip.QVE"});
    QCOMPARE(f.sounds.lastSoundPath(), std::string("/opt/horatell/blip.QVE"));
    QVERIFY(f.pump.pumps >= 20);  // 0.2 s of pumping at a hundredth each
}

void TestSounds::nestedPressLeavesButtonWhereItStood() {
    Fixture f;
    toolkit::PictureBox button;
    button.moveTo(28, 19);
    QPoint deepest;
    f.pump.pending = [&] {
        f.pump.pending = [&] { deepest = button.pos(); };
        f.sounds.pressButton(button);
    };
    f.sounds.pressButton(button);
    QCOMPARE(deepest, QPoint(26, 21));
    QCOMPARE(button.pos(), QPoint(28, 19));
    QCOMPARE(f.player.played.size(), std::size_t{2});
}

void TestSounds::fractionalPositionReturnsToWholePixels() {
    Fixture f;
    toolkit::PictureBox button;
    button.moveTo(10.5, 20.6);
    f.sounds.pressButton(button);
    QCOMPARE(button.left(), 10.0);  // half to even
    QCOMPARE(button.top(), 21.0);
}

QTEST_MAIN(TestSounds)
#include "test_sounds.moc"
