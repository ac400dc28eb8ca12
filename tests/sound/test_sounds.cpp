// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QElapsedTimer>
#include <QtTest>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "ChimeRules.h"
#include "PictureBox.h"
#include "PressFeedback.h"
#include "SoundQueue.h"
#include "Sounds.h"
#include "Speaker.h"
#include "TimeOfDay.h"
#include "WavePlayer.h"

using namespace horatell;

namespace {

using Names = std::vector<std::string>;

// The sound device: records what is played, on the sound thread. Each sound takes its
// time on the clock; a held device keeps every sound playing until released or stopped.
class RecordingPlayer : public sound::WavePlayer {
public:
    // Keeps a reference to the fixture's time, so each finished sound moves the clock on and later
    // cues read a later time.
    explicit RecordingPlayer(toolkit::SettableTimeOfDay& time) : time_(time) {}
    // Runs on the sound thread, one call per cue. The name is cut after the last '/' (with no '/',
    // rfind gives npos and npos + 1 wraps to 0, keeping the whole path), so tests compare bare
    // names such as "CHIMES.MID" whatever the program folder.
    void play(const std::string& path, const std::atomic<bool>& stop) override {
        std::unique_lock guard(lock_);
        played_.push_back(path.substr(path.rfind('/') + 1));
        // Wakes a held wait in this or another call so that it checks held_ and stop again.
        changed_.notify_all();
        // The stop flag is an atomic set without notifying this condition variable, so the wait is
        // in 5 ms slices that recheck it rather than an untimed wait.
        while (held_ && !stop) {
            changed_.wait_for(guard, std::chrono::milliseconds(5));
        }
        // A sound ended by the stop rather than by release counts as cut, as well as played.
        if (stop) {
            cut_.push_back(played_.back());
        }
        // The clock moves only after release. With 1.0 seconds per sound, a held first recording
        // still leaves the time unchanged until the device is let go.
        time_.advance(secondsPerSound);
    }
    // Copies under the lock, because the sound thread may append while a test polls.
    Names played() const {
        std::lock_guard guard(lock_);
        return played_;
    }
    Names cut() const {
        std::lock_guard guard(lock_);
        return cut_;
    }
    // Notifies so that a play waiting on the hold ends at once on release, not at the next 5 ms
    // slice.
    void hold(bool held) {
        std::lock_guard guard(lock_);
        held_ = held;
        changed_.notify_all();
    }
    // Atomic because tests set it on their own thread while play reads it on the sound thread; 0
    // keeps the clock still.
    std::atomic<double> secondsPerSound = 0;

private:
    toolkit::SettableTimeOfDay& time_;
    mutable std::mutex lock_;
    std::condition_variable changed_;
    Names played_;
    Names cut_;
    bool held_ = false;
};

// The desktop's speech service: records what it was asked to say; a service that cannot
// speak says nothing and answers false.
class RecordingSpeaker : public sound::Speaker {
public:
    explicit RecordingSpeaker(bool speaks) : speaks_(speaks) {}
    // Records every request, even when it answers false, so tests can see that the service was
    // asked before the recordings took over.
    bool say(const QString& text, const std::atomic<bool>&) override {
        std::lock_guard guard(lock_);
        said_ << text;
        return speaks_;
    }
    QStringList said() const {
        std::lock_guard guard(lock_);
        return said_;
    }

private:
    const bool speaks_;
    mutable std::mutex lock_;
    QStringList said_;
};

// Members are declared in the order they are built from one another: the player needs the time,
// the queue the player, the sounds the queue and time. Destruction runs the other way, so the
// queue goes before the player it plays on.
struct Fixture {
    toolkit::SettableTimeOfDay time;
    std::shared_ptr<RecordingPlayer> player = std::make_shared<RecordingPlayer>(time);
    sound::SoundQueue queue{player};
    sound::Sounds sounds{queue, time};
    Fixture() {
        // Played names are cut after the last '/', so this folder never appears in the expected
        // lists.
        sounds.setProgramFolder("/opt/horatell/");
        // Chimes are turned on here so that strikeQuarter plays. chimesOff turns them off again
        // for its own check.
        sounds.setChimesEnabled(true);
    }
    // Everything queued has been heard.
    bool heardAll() const { return queue.idle(); }
};

// The player records std::string names, while the data rows hold QStringList, so QCOMPARE needs
// both in one type.
QStringList asList(const Names& names) {
    QStringList list;
    for (const auto& name : names) list << QString::fromStdString(name);
    return list;
}

}  // namespace

// Every test builds its own Fixture, so no queue, clock or setting carries over between rows.
class TestSounds : public QObject {
    Q_OBJECT
private slots:
    void chimeStrikes_data();
    void chimeStrikes();
    void chimesOff();
    void quietHours_data();
    void quietHours();
    void quietHoursRule_data();
    void quietHoursRule();
    void quarterActions_data();
    void quarterActions();
    void speechTable();
    void announcement_data();
    void announcement();
    void oneAnnouncementWaitsBehindTheSpeakingOne();
    void desktopVoice_data();
    void desktopVoice();
    void spokenTimeFollowsTheLocale_data();
    void spokenTimeFollowsTheLocale();
    void soundsPlayInTheOrderAsked();
    void askingNeverWaitsForTheDevice();
    void silencedDropsTheQueueAndCutsTheSound();
    void stopLeavesAHeldDeviceBehind();
    void pressSinksClicksThenReturnsAndActs();
    void pressDuringAPauseLeavesButtonWhereItStood();
    void fractionalPositionReturnsToWholePixels();
};

// The hour gives one strike, and the quarters give 2, 3 and 4. Any other minute, or a second other
// than 0, gives none, so 07:15:01 is silent.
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
    // With 2 s per strike the clock would read 07:15:02 after the first strike. Getting every
    // strike shows the quarter is decided once from the argument, before any sound plays.
    f.player->secondsPerSound = 2.0;  // the strike lasts; the quarter was read before it
    f.sounds.strikeQuarter({hour, minute, second});
    QTRY_VERIFY(f.heardAll());
    QCOMPARE(f.player->played(), Names(static_cast<std::size_t>(strikes), "CHIMES.MID"));
    // The pure rule is checked against the same row, so the sounds and the rule cannot drift
    // apart.
    QCOMPARE(sound::chimeStrikes({hour, minute, second}), strikes);
}

void TestSounds::chimesOff() {
    Fixture f;
    f.sounds.setChimesEnabled(false);
    // Every quarter is tried, so that no strike at all may slip through while chimes are off.
    for (const int minute : {0, 15, 30, 45}) f.sounds.strikeQuarter({7, minute, 0});
    QTRY_VERIFY(f.heardAll());
    QVERIFY(f.player->played().empty());
}

void TestSounds::quietHours_data() {
    QTest::addColumn<int>("hour");
    QTest::addColumn<bool>("quiet");
    QTest::newRow("21:45") << 21 << false;
    QTest::newRow("22:00") << 22 << true;
    QTest::newRow("midnight") << 0 << true;
    QTest::newRow("06:45") << 6 << true;
    QTest::newRow("07:00 strikes") << 7 << false;
}

// Uses the quiet hours the Sounds object starts with, which these rows show run from 22:00 to
// 07:00.
void TestSounds::quietHours() {
    QFETCH(int, hour);
    QFETCH(bool, quiet);
    Fixture f;
    f.sounds.setQuietAtNight(true);
    // Hours 21 and 6 are tried at minute 45, the last quarter before the window opens and the last
    // inside it, so both edges are covered. The other hours strike on the hour.
    f.sounds.strikeQuarter({hour, hour == 21 || hour == 6 ? 45 : 0, 0});
    QTRY_VERIFY(f.heardAll());
    QCOMPARE(f.player->played().empty(), quiet);
}

// The user's quiet hours as a rule of the time and the weekday (1 = Monday).
void TestSounds::quietHoursRule_data() {
    // The window includes from and excludes until, as the 22:00 and 07:00 rows show. When from
    // equals until there is no nightly window at all, but weekends may still be quiet.
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("until");
    QTest::addColumn<bool>("weekends");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("time");
    QTest::addColumn<bool>("quiet");
    // Across midnight, 22:00 up to 07:00, the until time sounding again.
    QTest::newRow("21:59:59 before") << "22:00"
                                     << "07:00" << false << 3 << "21:59:59" << false;
    QTest::newRow("22:00 begins") << "22:00"
                                  << "07:00" << false << 3 << "22:00:00" << true;
    QTest::newRow("midnight") << "22:00"
                              << "07:00" << false << 3 << "00:00:00" << true;
    QTest::newRow("06:59:59") << "22:00"
                              << "07:00" << false << 3 << "06:59:59" << true;
    QTest::newRow("07:00 strikes") << "22:00"
                                   << "07:00" << false << 3 << "07:00:00" << false;
    QTest::newRow("noon") << "22:00"
                          << "07:00" << false << 3 << "12:00:00" << false;
    // Within one day.
    QTest::newRow("13-15 before") << "13:00"
                                  << "15:30" << false << 3 << "12:45:00" << false;
    QTest::newRow("13-15 in") << "13:00"
                              << "15:30" << false << 3 << "15:15:00" << true;
    QTest::newRow("13-15 until") << "13:00"
                                 << "15:30" << false << 3 << "15:30:00" << false;
    QTest::newRow("13-15 at night") << "13:00"
                                    << "15:30" << false << 3 << "23:00:00" << false;
    // Odd minutes across midnight.
    QTest::newRow("23:10-00:20 in") << "23:10"
                                    << "00:20" << false << 3 << "00:15:00" << true;
    QTest::newRow("23:10-00:20 before") << "23:10"
                                        << "00:20" << false << 3 << "23:00:00" << false;
    // From and until the same: no nightly window.
    for (const char* time : {"00:00:00", "06:00:00", "12:00:00", "23:45:00"}) {
        QTest::addRow("06-06 at %s", time) << "06:00"
                                           << "06:00" << false << 3 << time << false;
    }
    // Weekends all day, on top of the night.
    QTest::newRow("Saturday noon") << "22:00"
                                   << "07:00" << true << 6 << "12:00:00" << true;
    QTest::newRow("Sunday 23:45") << "22:00"
                                  << "07:00" << true << 7 << "23:45:00" << true;
    QTest::newRow("Saturday 07:00") << "22:00"
                                    << "07:00" << true << 6 << "07:00:00" << true;
    QTest::newRow("Friday noon") << "22:00"
                                 << "07:00" << true << 5 << "12:00:00" << false;
    QTest::newRow("Friday 22:00") << "22:00"
                                  << "07:00" << true << 5 << "22:00:00" << true;
    QTest::newRow("Monday 06:45") << "22:00"
                                  << "07:00" << true << 1 << "06:45:00" << true;
    QTest::newRow("Monday 07:00") << "22:00"
                                  << "07:00" << true << 1 << "07:00:00" << false;
    QTest::newRow("Saturday, not asked") << "22:00"
                                         << "07:00" << false << 6 << "12:00:00" << false;
    QTest::newRow("no nights, Sunday") << "06:00"
                                       << "06:00" << true << 7 << "12:00:00" << true;
}

void TestSounds::quietHoursRule() {
    QFETCH(QString, from);
    QFETCH(QString, until);
    QFETCH(bool, weekends);
    QFETCH(int, day);
    QFETCH(QString, time);
    QFETCH(bool, quiet);
    // QStringList::value gives an empty string for a missing part, and toInt of that is 0. So
    // "22:00" becomes 22:00:00.
    const auto clockTime = [](const QString& text) {
        const QStringList parts = text.split(':');
        return toolkit::ClockTime{parts.value(0).toInt(), parts.value(1).toInt(),
                                  parts.value(2).toInt()};
    };
    const sound::QuietHours hours{clockTime(from), clockTime(until), weekends};
    QCOMPARE(sound::isQuiet(hours, clockTime(time), day), quiet);

    // The same through the clock's sounds, the weekday read from the time of day.
    const toolkit::ClockTime now = clockTime(time);
    // Only a quarter makes a sound. Off the quarters nothing plays whether quiet or not, so
    // comparing with an empty play list would prove nothing.
    if (sound::chimeStrikes(now) > 0) {
        Fixture f;
        // Sounds takes the weekday from the time of day, not from the rule's arguments, so the
        // fixture's clock carries the row's day.
        f.time.setDayOfWeek(day);
        f.sounds.setQuietAtNight(true);
        f.sounds.setQuietHours(hours);
        f.sounds.strikeQuarter(now);
        QTRY_VERIFY(f.heardAll());
        QCOMPARE(f.player->played().empty(), quiet);
    }
}

// What the quarters do: strike, say the time (whatever the flag's speaking clock is set
// to), or both, the strikes first; the quiet hours silence all of it.
void TestSounds::quarterActions_data() {
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("minute");
    QTest::addColumn<bool>("quietNow");
    QTest::addColumn<QStringList>("expected");
    const QString chime = "CHIMES.MID";
    const QStringList said = {"S_Kloc_A.QVE", "S_09.QVE", "S_15.QVE", "S_00.QVE"};
    using sound::QuarterAction;
    // Fifteen past strikes twice. Said times read the clock set to 09:15:00, giving the lead-in,
    // then hour, minute and second recordings.
    QTest::newRow("strike") << int(QuarterAction::Strike) << 15 << false
                            << QStringList{chime, chime};
    QTest::newRow("say") << int(QuarterAction::Say) << 15 << false << said;
    QTest::newRow("both") << int(QuarterAction::Both) << 15 << false
                          << QStringList{chime, chime} + said;
    // Minute 16 is no quarter, so even Say stays silent: the action hangs on the quarter rule as
    // strikes do.
    QTest::newRow("say, between the quarters")
        << int(QuarterAction::Say) << 16 << false << QStringList{};
    QTest::newRow("both, quiet") << int(QuarterAction::Both) << 15 << true << QStringList{};
    QTest::newRow("say, quiet") << int(QuarterAction::Say) << 15 << true << QStringList{};
}

void TestSounds::quarterActions() {
    QFETCH(int, action);
    QFETCH(int, minute);
    QFETCH(bool, quietNow);
    QFETCH(QStringList, expected);
    Fixture f;
    // The strike count comes from strikeQuarter's argument, but the spoken time comes from the
    // clock, so both are set to the same minute.
    f.time.set(9, minute, 0);
    f.sounds.setSpeechEnabled(false);  // the flag's speaking clock has no say here
    f.sounds.setQuarterAction(sound::QuarterAction(action));
    f.sounds.setQuietAtNight(true);
    // A window from 09:00 until 10:00 holds 09:15. From 09:00 until 09:00 is no window at all, as
    // quietHoursRule shows.
    f.sounds.setQuietHours({{9, 0, 0}, {quietNow ? 10 : 9, 0, 0}, false});
    f.sounds.strikeQuarter({9, minute, 0});
    QTRY_VERIFY(f.heardAll());
    QCOMPARE(asList(f.player->played()), expected);
}

void TestSounds::speechTable() {
    Fixture f;
    // Numbers map to two-digit, zero-padded names from 0 to 59. Past 59 the answer is an empty
    // name, not a file.
    QCOMPARE(f.sounds.speechFile(0), std::string("S_00.QVE"));
    QCOMPARE(f.sounds.speechFile(7), std::string("S_07.QVE"));
    QCOMPARE(f.sounds.speechFile(59), std::string("S_59.QVE"));
    for (const std::size_t unused : {60u, 61u, 62u}) QVERIFY(f.sounds.speechFile(unused).empty());
}

void TestSounds::announcement_data() {
    QTest::addColumn<int>("startSecond");
    QTest::addColumn<double>("secondsPerSound");
    QTest::addColumn<QStringList>("expected");
    // startSecond counts seconds since midnight: 9 * 3600 + 5 * 60 + 7 is 09:05:07.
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
    f.player->secondsPerSound = secondsPerSound;
    f.sounds.sayTheTime();
    QTRY_VERIFY(f.heardAll());
    QCOMPARE(asList(f.player->played()), expected);
}

// The desktop voice says the time in place of the recordings; where the service cannot
// speak the recordings say it, and choosing the recordings again leaves the service.
void TestSounds::desktopVoice_data() {
    QTest::addColumn<bool>("serviceSpeaks");
    QTest::addColumn<bool>("desktopChosen");
    QTest::addColumn<QStringList>("said");
    QTest::addColumn<QStringList>("played");
    const QStringList recordings{"S_Kloc_A.QVE", "S_09.QVE", "S_05.QVE", "S_07.QVE"};
    QTest::newRow("said by the service") << true << true << QStringList{"09:05"} << QStringList{};
    QTest::newRow("no service") << false << true << QStringList{"09:05"} << recordings;
    QTest::newRow("recordings chosen again") << true << false << QStringList{} << recordings;
}

void TestSounds::desktopVoice() {
    QFETCH(bool, serviceSpeaks);
    QFETCH(bool, desktopChosen);
    QFETCH(QStringList, said);
    QFETCH(QStringList, played);
    // Swedish time has no AM/PM, so the spoken text is "09:05". The seconds are not said.
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    Fixture f;
    auto speaker = std::make_shared<RecordingSpeaker>(serviceSpeaks);
    int made = 0;
    f.sounds.setDesktopVoiceMaker([&] {
        ++made;
        return speaker;
    });
    // Chosen first, then set to the row's choice. In the "recordings chosen again" row this proves
    // that going back leaves the service unused, though it was made.
    f.sounds.setDesktopVoice(true);
    f.sounds.setDesktopVoice(desktopChosen);
    f.time.set(9, 5, 7);
    f.sounds.sayTheTime();
    QTRY_VERIFY(f.heardAll());
    QCOMPARE(made, 1);  // made once, when chosen, so that it is ready when asked
    QCOMPARE(speaker->said(), said);
    QCOMPARE(asList(f.player->played()), played);
    // Put back to C so the tests after this one do not run under Swedish.
    QLocale::setDefault(QLocale::c());
}

void TestSounds::spokenTimeFollowsTheLocale_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("sv_SE") << QLocale(QLocale::Swedish, QLocale::Sweden) << "14:05";
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << "2:05 PM";
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << "14:05";
}

void TestSounds::spokenTimeFollowsTheLocale() {
    QFETCH(QLocale, locale);
    QFETCH(QString, spoken);
    QLocale::setDefault(locale);
    const QString said = sound::Sounds::spokenTime({14, 5, 9});
    // Reset before the comparison: QCOMPARE returns from the test on failure, which would leave
    // the locale changed.
    QLocale::setDefault(QLocale::c());
    QCOMPARE(said, spoken);
}

// A pointer resting on the flag while the clock speaks asks again and again: one more
// announcement follows the one speaking, no more.
void TestSounds::oneAnnouncementWaitsBehindTheSpeakingOne() {
    Fixture f;
    f.time.set(9, 5, 7);
    f.player->secondsPerSound = 1.0;
    // The hold keeps the lead-in of the first announcement on the device while the five further
    // requests arrive.
    f.player->hold(true);
    f.sounds.sayTheTime();
    QTRY_COMPARE(f.player->played().size(), std::size_t{1});
    for (int ask = 0; ask < 5; ++ask) f.sounds.sayTheTime();
    f.player->hold(false);
    QTRY_VERIFY(f.heardAll());
    // At 1 s per sound from 09:05:07, the first announcement reads its second after three
    // recordings (10). The second begins at :11 and reads :14. Only one of the five requests made
    // it into the queue.
    const Names expected{"S_Kloc_A.QVE", "S_09.QVE", "S_05.QVE", "S_10.QVE",
                         "S_Kloc_A.QVE", "S_09.QVE", "S_05.QVE", "S_14.QVE"};
    QCOMPARE(f.player->played(), expected);
}

// Whatever is asked while the device is busy is heard afterwards in the order asked,
// each sound after the one before has ended.
void TestSounds::soundsPlayInTheOrderAsked() {
    Fixture f;
    f.time.set(7, 30, 0);
    f.player->hold(true);
    f.sounds.playClick();
    // Waits until the click is on the device, so everything after is queued behind a sound already
    // playing.
    QTRY_COMPARE(f.player->played().size(), std::size_t{1});
    f.sounds.strikeQuarter({7, 30, 0});
    f.sounds.sayTheTime();
    f.sounds.playClick();
    f.sounds.strikeQuarter({7, 45, 0});
    f.player->hold(false);
    QTRY_VERIFY(f.heardAll());
    // With 0 s per sound the clock stays at 07:30:00. The half hour strikes three times, the
    // announcement says 07 30 00, and 07:45 strikes four times, all in the order asked.
    const Names expected{"blip.QVE",   "CHIMES.MID", "CHIMES.MID", "CHIMES.MID", "S_Kloc_A.QVE",
                         "S_07.QVE",   "S_30.QVE",   "S_00.QVE",   "blip.QVE",   "CHIMES.MID",
                         "CHIMES.MID", "CHIMES.MID", "CHIMES.MID"};
    QCOMPARE(f.player->played(), expected);
}

// A device that takes seconds for each sound (or hangs) never holds the caller.
void TestSounds::askingNeverWaitsForTheDevice() {
    Fixture f;
    f.player->hold(true);
    QElapsedTimer asking;
    asking.start();
    f.sounds.strikeQuarter({10, 45, 0});
    f.sounds.sayTheTime();
    f.sounds.playClick();
    // All three requests return in under 50 ms although the device is held by the first sound.
    QVERIFY2(asking.elapsed() < 50, qPrintable(QString::number(asking.elapsed())));
    QTRY_COMPARE(f.player->played(), Names{"CHIMES.MID"});
    // Released so the sound thread is not left looping in play while the fixture ends.
    f.player->hold(false);
}

void TestSounds::silencedDropsTheQueueAndCutsTheSound() {
    Fixture f;
    f.player->hold(true);
    f.sounds.strikeQuarter({10, 45, 0});
    f.sounds.sayTheTime();
    QTRY_COMPARE(f.player->played().size(), std::size_t{1});
    // The held chime sees the stop and is recorded as cut. The other strikes and the announcement
    // still waiting are dropped, so only one chime was ever played.
    f.sounds.silenceForGood();
    QTRY_VERIFY(f.heardAll());
    QCOMPARE(f.player->cut(), Names{"CHIMES.MID"});
    QCOMPARE(f.player->played(), Names{"CHIMES.MID"});
    f.sounds.playClick();
    f.sounds.sayTheTime();
    f.sounds.strikeQuarter({11, 0, 0});
    // Checked at once, not with a retry: after silenceForGood the queue stays idle for any new
    // request.
    QVERIFY(f.heardAll());
}

// A device that does not even notice the stop (a stuck sound server) is left behind
// after the patience given, and the thread ends by itself once it answers.
void TestSounds::stopLeavesAHeldDeviceBehind() {
    class StuckPlayer : public sound::WavePlayer {
    public:
        // Ignores the stop flag entirely and returns only when answering is set, standing in for a
        // device that hangs.
        void play(const std::string&, const std::atomic<bool>&) override {
            started = true;
            while (!answering) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::atomic<bool> started = false;
        std::atomic<bool> answering = false;
    };
    auto stuck = std::make_shared<StuckPlayer>();
    {
        sound::SoundQueue queue(stuck);
        // The file name is given as a function, so it is produced only when the cue reaches the
        // player.
        queue.add({sound::CueKind::Click, {[] { return std::string("blip.QVE"); }}});
        QTRY_VERIFY(stuck->started);
        QElapsedTimer stopping;
        stopping.start();
        // stop gives the stuck player 50 ms, then answers false and returns without it. Leaving
        // the scope destroys the queue without hanging either.
        QVERIFY(!queue.stop(std::chrono::milliseconds(50)));
        QVERIFY(stopping.elapsed() < 300);
    }
    stuck->answering = true;
    // The thread holds the player until it ends by itself.
    QTRY_COMPARE(stuck.use_count(), 1L);
}

void TestSounds::pressSinksClicksThenReturnsAndActs() {
    Fixture f;
    sound::PressFeedback feedback(f.sounds);
    toolkit::PictureBox button;
    button.moveTo(3, 19);
    int actions = 0;
    QElapsedTimer pause;
    pause.start();
    feedback.press(button, [&] { ++actions; });
    // Pressing sinks the button one pixel left and one down at once. The action waits until the
    // click has played and the pause has passed.
    QCOMPARE(button.pos(), QPoint(2, 20));
    QCOMPARE(actions, 0);
    QTRY_COMPARE(f.player->played(), Names{"blip.QVE"});
    QTRY_COMPARE(actions, 1);
    QVERIFY(pause.elapsed() >= sound::PressFeedback::PauseMs);
    // The button is back where it started before or as the action runs.
    QCOMPARE(button.pos(), QPoint(3, 19));
}

void TestSounds::pressDuringAPauseLeavesButtonWhereItStood() {
    Fixture f;
    sound::PressFeedback feedback(f.sounds);
    toolkit::PictureBox button;
    button.moveTo(28, 19);
    QStringList order;
    feedback.press(button, [&] { order << "first"; });
    QTest::qWait(50);
    feedback.press(button, [&] { order << "second"; });
    // The second press sinks from the already sunk place, (27, 20) to (26, 21). Each press then
    // undoes only its own step, so the button ends at (28, 19) where it stood.
    QCOMPARE(button.pos(), QPoint(26, 21));
    QTRY_COMPARE(order, QStringList({"first"}));
    QCOMPARE(button.pos(), QPoint(27, 20));
    QTRY_COMPARE(order, QStringList({"first", "second"}));
    QCOMPARE(button.pos(), QPoint(28, 19));
    // Each press plays its own click.
    QTRY_COMPARE(f.player->played().size(), std::size_t{2});
}

void TestSounds::fractionalPositionReturnsToWholePixels() {
    Fixture f;
    sound::PressFeedback feedback(f.sounds);
    toolkit::PictureBox button;
    button.moveTo(10.5, 20.6);
    bool done = false;
    feedback.press(button, [&] { done = true; });
    QTRY_VERIFY(done);
    // The return lands on whole pixels: 10.5 rounds to the even 10, and 20.6 rounds to 21.
    QCOMPARE(button.left(), 10.0);  // half to even
    QCOMPARE(button.top(), 21.0);
}

// Unlike the other tests, this uses Qt's full application main rather than the GUI-less one, which
// the picture-box tests run under.
QTEST_MAIN(TestSounds)
#include "test_sounds.moc"
