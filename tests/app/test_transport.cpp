// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QElapsedTimer>
#include <QtTest>
#include <algorithm>

#include "PressFeedback.h"
#include "WindowFixture.h"

using namespace horatell;

using fixture::Log;
using fixture::Window;

namespace {

// Starts the first song and lets the progress display show it at a position.
void playFirstSongUntil(Window& w, double position) {
    w.load();
    w.click("musicButton");
    w.engines.last.lock()->at = position;
    w.fire("progressTimer");
    w.log.clear();
}

}  // namespace

class TestTransport : public QObject {
    Q_OBJECT
private slots:
    void musicButtonStartsTheNextSong();
    void musicButtonWalksThePlaylist();
    void musicButtonWhileRunningReplacesTheSong();
    void restartButtonRestartsTheSong();
    void stopSongButtonStopsWithThePanelOpen();
    void stopMusicButtonClosesThePanel();
    void stopControlsWhenIdle();
    void endOfSongClosesThePanel();
    void failedRenderAfterAnEarlierSong();
    void failedCreateWithoutAnyEngine();
    void failedRunEndsPlayback();
    void failedVolumeReadingStopsTheStart();
    void clickInsideThePressPause();
    void songIsReadBesideTheWindow();
    void laterStartDropsAnEarlierReading();
    void stopDropsASongStillRead_data();
    void stopDropsASongStillRead();
    void progressDisplay_data();
    void progressDisplay();
    void levelMetersComeOnFromSecondFour_data();
    void levelMetersComeOnFromSecondFour();
    void controlsClearAndStopTheMeters_data();
    void controlsClearAndStopTheMeters();
    void volumeHeadFollowsReadingsAndSteps();
    void exitWhileASongPlays();
    void nothingStartsAfterExitInsideAPause_data();
    void nothingStartsAfterExitInsideAPause();
};

void TestTransport::musicButtonStartsTheNextSong() {
    Window w;
    w.load();
    w.ports.reg = 0xA3;
    w.click("musicButton");
    QCOMPARE(w.log, (Log{"create 1", "render 1 Melodi_ett.Mid", "run 1"}));
    QVERIFY(w.control("musicPanel")->isVisible());
    QVERIFY(w.timer("progressTimer")->isEnabled());
    QCOMPARE(w.control<QLabel>("songTitle")->text(), QString("Melodi ett"));
    QCOMPARE(w.control<QLabel>("songLength")->text(), QString("[01:04]"));
    QCOMPARE(w.window->windowTitle(), QString("Horatell [/opt/horatell/Melodi_ett.Mid]"));
    QCOMPARE(w.control("volumeHead")->x(), 38);  // 10/3 read from the mixer
    w.log.clear();
    w.click("musicButton");
    QCOMPARE(w.log.at(2), std::string("render 2 Melodi_två.Mid"));
}

void TestTransport::musicButtonWalksThePlaylist() {
    Window w;
    w.load();
    QStringList rendered;
    for (int click = 0; click < 8; ++click) {
        w.click("musicButton");
        rendered << w.window->windowTitle().section('/', -1).chopped(1);
    }
    QCOMPARE(rendered,
             (QStringList{"Melodi_ett.Mid", "Melodi_två.Mid", "Melodi_tre.Mid", "Melodi_fyra.Mid",
                          "Melodi_fem.Mid", "Melodi_sex.Mid", "Melodi_sju.Mid", "Melodi_ett.Mid"}));
    QCOMPARE(w.control<QLabel>("songTitle")->text(), QString("Melodi ett"));
}

void TestTransport::musicButtonWhileRunningReplacesTheSong() {
    Window w;
    w.load();
    w.click("musicButton");
    w.log.clear();
    w.click("musicButton");
    // The old engine is released once the new one holds all three references: no Stop.
    QCOMPARE(w.log, (Log{"create 2", "release 1", "render 2 Melodi_två.Mid", "run 2"}));
    QCOMPARE(w.window->windowTitle(), QString("Horatell [/opt/horatell/Melodi_två.Mid]"));
}

void TestTransport::restartButtonRestartsTheSong() {
    Window w;
    w.load();
    w.click("musicButton");
    w.log.clear();
    w.click("restartSongButton");
    // The button sinks and clicks; the song starts again once it has come back.
    QCOMPARE(w.control("restartSongButton")->pos(), QPoint(2, 20));
    QVERIFY(w.log.empty());
    QTRY_COMPARE(w.device->played(), Log{"blip.QVE"});
    QTRY_COMPARE(w.log, (Log{"create 2", "release 1", "render 2 Melodi_ett.Mid", "run 2"}));
    QCOMPARE(w.control("restartSongButton")->pos(), QPoint(3, 19));
}

void TestTransport::stopSongButtonStopsWithThePanelOpen() {
    Window w;
    playFirstSongUntil(w, 5);
    w.click("stopSongButton");
    QCOMPARE(w.log, Log{"stop 1"});
    QVERIFY(w.control("musicPanel")->isVisible());
    QCOMPARE(w.control<QLabel>("elapsedTime")->text(), QString("00:05"));
    QVERIFY(!w.timer("progressTimer")->isEnabled() && !w.timer("meterTimer")->isEnabled());
    QVERIFY(w.window->windowTitle().contains("Melodi_ett"));
    QTRY_COMPARE(w.control("stopSongButton")->pos(), QPoint(28, 19));
    // Play again after stop: the same song from its beginning on a new engine.
    w.log.clear();
    w.click("restartSongButton");
    QTRY_COMPARE(w.log, (Log{"create 2", "release 1", "render 2 Melodi_ett.Mid", "run 2"}));
}

void TestTransport::stopMusicButtonClosesThePanel() {
    Window w;
    playFirstSongUntil(w, 5);
    w.click("stopMusicButton");
    QCOMPARE(w.log, Log{"stop 1"});
    QVERIFY(!w.control("musicPanel")->isVisible());
    QVERIFY(!w.control("progressTrack")->isVisibleTo(w.control("musicPanel")));
    QCOMPARE(w.control<QLabel>("elapsedTime")->text(), QString());
    QCOMPARE(w.window->windowTitle(), QString("Horatell"));
    QCOMPARE(w.control<QLabel>("songTitle")->text(), QString("Melodi ett"));
    QVERIFY(!w.timer("progressTimer")->isEnabled() && !w.timer("meterTimer")->isEnabled());
}

void TestTransport::stopControlsWhenIdle() {
    Window w;
    w.load();
    w.timer("meterTimer")->setEnabled(true);
    w.click("stopMusicButton");
    QVERIFY(!w.timer("meterTimer")->isEnabled());
    // The panel's own buttons are out of reach while it is closed: no press, no click.
    w.click("stopSongButton");
    w.click("restartSongButton");
    QTest::qWait(2 * sound::PressFeedback::PauseMs);
    QVERIFY(w.log.empty());
    QCOMPARE(w.device->played(), Log{});
}

void TestTransport::endOfSongClosesThePanel() {
    Window w;
    w.load();
    w.click("musicButton");
    // Just below the length the song still plays.
    w.engines.last.lock()->at = 63.6;
    w.fire("progressTimer");
    QVERIFY(w.timer("progressTimer")->isEnabled());
    QVERIFY(w.control("musicPanel")->isVisible());
    w.engines.last.lock()->at = 64.0;
    w.log.clear();
    w.fire("progressTimer");
    QCOMPARE(w.log, Log{"stop 1"});
    QVERIFY(!w.timer("progressTimer")->isEnabled());
    QVERIFY(!w.control("musicPanel")->isVisible());
    QCOMPARE(w.window->windowTitle(), QString("Horatell"));
    w.fire("progressTimer");  // nothing more happens
    QCOMPARE(w.log, Log{"stop 1"});
}

void TestTransport::failedRenderAfterAnEarlierSong() {
    Window w;
    w.load();
    w.click("musicButton");
    w.engines.renders = false;
    w.log.clear();
    w.click("musicButton");
    QCOMPARE(w.log, (Log{"create 2", "release 1", "render 2 Melodi_två.Mid", "stop 2"}));
    QVERIFY(!w.control("musicPanel")->isVisible());
    QCOMPARE(w.window->windowTitle(), QString("Horatell"));
    QCOMPARE(w.control<QLabel>("songTitle")->text(), QString("Melodi ett"));
    QCOMPARE(w.control<QLabel>("songLength")->text(), QString("[01:04]"));
    // The playlist has moved on all the same.
    w.engines.renders = true;
    w.log.clear();
    w.click("musicButton");
    QCOMPARE(w.log.at(2), std::string("render 3 Melodi_tre.Mid"));
}

void TestTransport::failedCreateWithoutAnyEngine() {
    Window w;
    w.load();
    w.engines.creates = false;
    w.click("musicButton");
    QCOMPARE(w.log, Log{"create failed"});
    // Without an engine (the music module missing) the panel closes again at once, as
    // for any song that cannot play, and nothing keeps running for it.
    QVERIFY(!w.control("musicPanel")->isVisible());
    QVERIFY(!w.timer("progressTimer")->isEnabled());
    QCOMPARE(w.window->windowTitle(), QString("Horatell"));
    w.fire("progressTimer");
    w.click("stopSongButton");
    QCOMPARE(w.log, Log{"create failed"});
    // The next click takes the next song.
    w.engines.creates = true;
    w.click("musicButton");
    QCOMPARE(w.log.at(2), std::string("render 1 Melodi_två.Mid"));
}

void TestTransport::failedRunEndsPlayback() {
    Window w;
    w.load();
    w.engines.runs = false;
    w.click("musicButton");
    QCOMPARE(w.log, (Log{"create 1", "render 1 Melodi_ett.Mid", "run 1", "stop 1"}));
    QVERIFY(!w.control("musicPanel")->isVisible());
    QVERIFY(!w.timer("progressTimer")->isEnabled());
    QCOMPARE(w.window->windowTitle(), QString("Horatell"));
}

void TestTransport::failedVolumeReadingStopsTheStart() {
    Window w;
    w.load();
    w.ports.failing = true;
    w.click("musicButton");
    QCOMPARE(w.log, (Log{"create 1", "render 1 Melodi_ett.Mid", "stop 1"}));
    QCOMPARE(w.window->windowTitle(), QString("Horatell"));
    QVERIFY(!w.control("musicPanel")->isVisible());
    // A click on a volume button with the mixer gone changes nothing and does not crash.
    w.click("volumeUpButton");
}

void TestTransport::clickInsideThePressPause() {
    Window w;
    w.load();
    w.click("musicButton");
    w.log.clear();
    // The music button is clicked while the play button's pause runs: its song starts
    // first, then the play button restarts the song that is current by then.
    w.click("restartSongButton");
    w.click("musicButton");
    QTRY_COMPARE(w.log, (Log{"create 2", "release 1", "render 2 Melodi_två.Mid", "run 2",
                             "create 3", "release 2", "render 3 Melodi_två.Mid", "run 3"}));
}

// A large song takes half a second to read: the click returns at once and the window
// runs on; the panel shows the song once it is read.
void TestTransport::songIsReadBesideTheWindow() {
    Window w;
    w.load();
    w.click("musicButton");
    w.click("stopMusicButton");
    w.log.clear();
    w.engines.holdLoads = true;
    QElapsedTimer clicked;
    clicked.start();
    w.click("musicButton");
    QVERIFY2(clicked.elapsed() < 1000, qPrintable(QString("%1 ms").arg(clicked.elapsed())));
    QCOMPARE(w.log, (Log{"create 2", "release 1"}));
    QVERIFY(w.control("musicPanel")->isVisible());
    QCOMPARE(w.window->windowTitle(), QString("Horatell"));
    w.fire("progressTimer");  // nothing to show yet, and nothing breaks
    w.engines.holdLoads = false;
    QTRY_COMPARE(w.window->windowTitle(), QString("Horatell [/opt/horatell/Melodi_två.Mid]"));
    QCOMPARE(w.log, (Log{"create 2", "release 1", "render 2 Melodi_två.Mid", "run 2"}));
    QCOMPARE(w.control<QLabel>("songTitle")->text(), QString("Melodi två"));
    QVERIFY(w.timer("progressTimer")->isEnabled());
}

// The music button pressed again while a song is still read: the later song plays, the
// earlier one never does and its engine goes.
void TestTransport::laterStartDropsAnEarlierReading() {
    Window w;
    w.load();
    w.engines.holdLoads = true;
    w.click("musicButton");
    w.click("musicButton");
    w.engines.holdLoads = false;
    QTRY_COMPARE(w.window->windowTitle(), QString("Horatell [/opt/horatell/Melodi_två.Mid]"));
    QTRY_VERIFY(std::count(w.log.begin(), w.log.end(), "release 1") == 1);
    QVERIFY(std::count(w.log.begin(), w.log.end(), "run 1") == 0);
    QCOMPARE(std::count(w.log.begin(), w.log.end(), "run 2"), 1);
    QCOMPARE(w.control<QLabel>("songTitle")->text(), QString("Melodi två"));
}

void TestTransport::stopDropsASongStillRead_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("panelOpen");
    QTest::newRow("stop song") << "stopSongButton" << true;
    QTest::newRow("stop music") << "stopMusicButton" << false;
    QTest::newRow("exit") << "exitButton" << false;
}

// A stop, or the exit, while the song is still read: it never plays.
void TestTransport::stopDropsASongStillRead() {
    QFETCH(QString, control);
    QFETCH(bool, panelOpen);
    Window w;
    w.load();
    w.engines.holdLoads = true;
    w.click("musicButton");
    w.click(control.toLatin1().constData());
    QTest::qWait(2 * sound::PressFeedback::PauseMs);  // the stop button acts after its press
    w.engines.holdLoads = false;
    QTRY_VERIFY(std::count(w.log.begin(), w.log.end(), "release 1") == 1);
    QTest::qWait(50);
    QCOMPARE(std::count(w.log.begin(), w.log.end(), "run 1"), 0);
    QCOMPARE(w.window->windowTitle(), QString("Horatell"));
    QVERIFY(!w.timer("progressTimer")->isEnabled());
    QCOMPARE(w.control("musicPanel")->isVisible(), panelOpen);
}

void TestTransport::progressDisplay_data() {
    QTest::addColumn<double>("duration");
    QTest::addColumn<double>("position");
    QTest::addColumn<QString>("elapsed");
    QTest::addColumn<int>("knob");
    QTest::newRow("1.0 s of 64") << 64.0 << 1.0 << "00:01" << 1;
    QTest::newRow("8 s of 64") << 64.0 << 8.0 << "00:08" << 10;
    QTest::newRow("24 s of 64") << 64.0 << 24.0 << "00:24" << 32;
    QTest::newRow("32 s of 64") << 64.0 << 32.0 << "00:32" << 42;
    QTest::newRow("65.5 s") << 100.0 << 65.5 << "01:06" << 55;
    QTest::newRow("64.5 s") << 100.0 << 64.5 << "01:04" << 54;
    QTest::newRow("over an hour") << 4000.0 << 3725.0 << "01:02:05" << 78;
}

void TestTransport::progressDisplay() {
    QFETCH(double, duration);
    QFETCH(double, position);
    QFETCH(QString, elapsed);
    QFETCH(int, knob);
    Window w;
    w.engines.duration = duration;
    w.load();
    w.click("musicButton");
    w.engines.last.lock()->at = position;
    w.fire("progressTimer");
    QCOMPARE(w.control<QLabel>("elapsedTime")->text(), elapsed);
    QCOMPARE(w.control("progressKnob")->x(), knob);
    QCOMPARE(w.control("progressKnob")->y(), 0);
    QVERIFY(w.control("progressTrack")->isVisible());
}

void TestTransport::levelMetersComeOnFromSecondFour_data() {
    QTest::addColumn<double>("earlier");  // a position shown before, or none (-1)
    QTest::addColumn<double>("position");
    QTest::addColumn<bool>("on");
    QTest::newRow("2.5 s rounds to 2") << -1.0 << 2.5 << false;
    QTest::newRow("3.5 s rounds to 4") << -1.0 << 3.5 << true;
    QTest::newRow("61 s") << -1.0 << 61.0 << false;
    QTest::newRow("64 s") << -1.0 << 64.0 << true;
    // Once on, the meters stay on: the progress update never switches them off.
    QTest::newRow("61 s after 10 s") << 10.0 << 61.0 << true;
}

void TestTransport::levelMetersComeOnFromSecondFour() {
    QFETCH(double, earlier);
    QFETCH(double, position);
    QFETCH(bool, on);
    Window w;
    w.engines.duration = 100;
    w.load();
    w.click("musicButton");
    if (earlier >= 0) {
        w.engines.last.lock()->at = earlier;
        w.fire("progressTimer");
    }
    w.engines.last.lock()->at = position;
    w.fire("progressTimer");
    QCOMPARE(w.timer("meterTimer")->isEnabled(), on);
    if (on) {
        // A frame lights some rung of each meter.
        for (const char* meter : {"singleBarMeter", "multiBarMeter"}) {
            const QImage before = w.control<toolkit::PictureBox>(meter)->surface();
            w.fire("meterTimer");
            QVERIFY2(w.control<toolkit::PictureBox>(meter)->surface() != before, meter);
        }
    }
}

void TestTransport::controlsClearAndStopTheMeters_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("music button") << "musicButton" << true;
    QTest::newRow("play") << "restartSongButton" << true;
    QTest::newRow("stop") << "stopSongButton" << true;
    QTest::newRow("stop music") << "stopMusicButton" << false;
}

// With both meters lit and running, these controls switch both meter timers off, and all
// but the stop-music button (which hides the panel) clear both meters to black.
void TestTransport::controlsClearAndStopTheMeters() {
    QFETCH(QString, control);
    QFETCH(bool, cleared);
    Window w;
    playFirstSongUntil(w, 10);
    w.fire("meterTimer");
    const QByteArray name = control.toLatin1();
    w.click(name.constData());
    // The music button and play start a song again; its first update comes a second on.
    QVERIFY(!w.timer("meterTimer")->isEnabled());
    // The buttons of the panel act once their press has ended.
    QTest::qWait(sound::PressFeedback::PauseMs + 50);
    if (cleared) {
        for (const char* meter : {"singleBarMeter", "multiBarMeter"}) {
            const QImage shown = w.control<toolkit::PictureBox>(meter)->surface();
            bool lit = false;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    lit = lit || (shown.pixel(x, y) & 0xFF0000) == 0xFF0000 ||
                          (shown.pixel(x, y) & 0x00FF00) == 0x00FF00;
            QVERIFY2(!lit, meter);
        }
    }
}

void TestTransport::volumeHeadFollowsReadingsAndSteps() {
    Window w;
    w.load();
    w.ports.reg = 0x77;
    w.click("musicButton");
    QCOMPARE(w.control("volumeHead")->x(), 44);
    w.click("volumeUpButton");
    QCOMPARE(w.ports.reg, std::int16_t{0x88});
    QCOMPARE(w.control("volumeHead")->x(), 51);
    w.click("volumeDownButton");
    w.click("volumeDownButton");
    QCOMPARE(w.ports.reg, std::int16_t{0x66});
    QCOMPARE(w.control("volumeHead")->x(), 38);
}

void TestTransport::exitWhileASongPlays() {
    Window w;
    w.load();
    w.click("musicButton");
    w.log.clear();
    w.click("exitButton");
    QCOMPARE(w.log, (Log{"stop 1", "release 1"}));
    QVERIFY(!w.window->isVisible());
}

void TestTransport::nothingStartsAfterExitInsideAPause_data() {
    QTest::addColumn<QString>("paused");
    QTest::addColumn<bool>("byWindowManager");
    QTest::newRow("play's press pause, exit button") << "restartSongButton" << false;
    QTest::newRow("play's press pause, window closed") << "restartSongButton" << true;
    QTest::newRow("stop's press pause, exit button") << "stopSongButton" << false;
    QTest::newRow("speaking clock, exit button") << "speakingClockFlag" << false;
    QTest::newRow("speaking clock, window closed") << "speakingClockFlag" << true;
}

// The exit button (or the window manager's close) is used while a press pauses or the
// clock speaks; once the window has gone, nothing starts any more: no engine, no song,
// no sound, not even a chime of a tick that still arrives.
void TestTransport::nothingStartsAfterExitInsideAPause() {
    QFETCH(QString, paused);
    QFETCH(bool, byWindowManager);
    Window w;
    w.load();
    w.click("musicButton");
    w.device->held = true;  // every sound lasts until it is cut
    const QByteArray name = paused.toLatin1();
    if (paused == "speakingClockFlag")
        w.moveOver(name.constData());
    else
        w.click(name.constData());
    QTRY_VERIFY(!w.device->played().empty());
    if (byWindowManager)
        w.window->close();
    else
        w.click("exitButton");
    const std::size_t logAtExit = w.log.size();
    const std::size_t playedAtExit = w.device->played().size();
    QTest::qWait(2 * sound::PressFeedback::PauseMs);
    w.time.set(13, 0, 0);
    w.fire("tickTimer");
    QVERIFY(!w.window->isVisible());
    QCOMPARE(Log(w.log.begin() + logAtExit, w.log.end()), Log{});
    QCOMPARE(w.device->played().size(), playedAtExit);
}

QTEST_MAIN(TestTransport)
#include "test_transport.moc"
