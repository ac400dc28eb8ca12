#include <QtTest>

#include "WindowFixture.h"

using fixture::Log;
using fixture::Window;

namespace {

// Starts the first song and lets the progress display show it at a position.
void playFirstSongUntil(Window& w, double position) {
    w.load();
    w.window->Operation_Click();
    w.engines.last.lock()->position = position;
    w.window->ModTimer_Timer();
    w.log.clear();
}

}  // namespace

class TestTransport : public QObject {
    Q_OBJECT
private slots:
    void musicButtonStartsTheNextSong();
    void musicButtonWalksThePlaylist();
    void musicButtonWhileRunningReplacesTheSong();
    void playRestartsTheSong();
    void stopButtonFreezesWithThePanelOpen();
    void stopItClosesThePanel();
    void stopControlsWhenIdle();
    void endOfSongClosesThePanel();
    void failedRenderAfterAnEarlierSong();
    void failedCreateWithoutAnyEngine();
    void failedVolumeReadingStopsTheStart();
    void clickInsideThePressPause();
    void progressDisplay_data();
    void progressDisplay();
    void levelMetersComeOnFromSecondFour_data();
    void levelMetersComeOnFromSecondFour();
    void volumeHeadFollowsReadingsAndSteps();
    void exitWhileASongPlays();
};

void TestTransport::musicButtonStartsTheNextSong() {
    Window w;
    w.load();
    w.ports.reg = 0xA3;
    w.window->Operation_Click();
    QCOMPARE(w.log, (Log{"create 1", "render 1 Melodi_ett.Mid", "run 1"}));
    QVERIFY(w.ui().ModHolder->isVisible());
    QVERIFY(w.window->Playing);
    QVERIFY(w.window->ModTimer->isEnabled());
    QCOMPARE(w.ui().Melodi->text(), QString("Melodi ett"));
    QCOMPARE(w.ui().MaxDuration->text(), QString("[01:04]"));
    QCOMPARE(w.window->windowTitle(), QString("Horatell [/opt/horatell/Melodi_ett.Mid]"));
    QCOMPARE(w.ui().HeadVolume->x(), 38);  // 10/3 read from the mixer
    QCOMPARE(w.window->PlaylistIndex, 1);
}

void TestTransport::musicButtonWalksThePlaylist() {
    Window w;
    w.load();
    QStringList rendered;
    for (int click = 0; click < 8; ++click) {
        w.window->Operation_Click();
        rendered << QString::fromStdString(w.window->CurrentSong).section('/', -1);
    }
    QCOMPARE(rendered,
             (QStringList{"Melodi_ett.Mid", "Melodi_två.Mid", "Melodi_tre.Mid", "Melodi_fyra.Mid",
                          "Melodi_fem.Mid", "Melodi_sex.Mid", "Melodi_sju.Mid", "Melodi_ett.Mid"}));
    QCOMPARE(w.ui().Melodi->text(), QString("Melodi ett"));
}

void TestTransport::musicButtonWhileRunningReplacesTheSong() {
    Window w;
    w.load();
    w.window->Operation_Click();
    w.log.clear();
    w.window->Operation_Click();
    // The old engine is released once the new one holds all three references: no Stop.
    QCOMPARE(w.log, (Log{"create 2", "release 1", "render 2 Melodi_två.Mid", "run 2"}));
    QCOMPARE(w.window->windowTitle(), QString("Horatell [/opt/horatell/Melodi_två.Mid]"));
}

void TestTransport::playRestartsTheSong() {
    Window w;
    w.load();
    w.window->Operation_Click();
    w.log.clear();
    w.window->Playbutton_Click();
    QCOMPARE(w.device.played, Log{"blip.QVE"});
    QCOMPARE(w.log, (Log{"create 2", "release 1", "render 2 Melodi_ett.Mid", "run 2"}));
    QCOMPARE(w.ui().Playbutton->pos(), QPoint(3, 19));
}

void TestTransport::stopButtonFreezesWithThePanelOpen() {
    Window w;
    playFirstSongUntil(w, 5);
    w.window->StopButton_Click();
    QCOMPARE(w.log, Log{"stop 1"});
    QVERIFY(w.ui().ModHolder->isVisible());
    QCOMPARE(w.ui().lblTimer->text(), QString("00:05"));
    QVERIFY(!w.window->ModTimer->isEnabled() && !w.window->EqualTimer1->isEnabled() &&
            !w.window->EqualTimer2->isEnabled());
    QVERIFY(w.window->windowTitle().contains("Melodi_ett"));
    QCOMPARE(w.ui().StopButton->pos(), QPoint(28, 19));
    // Play again after stop: the same song from its beginning on a new engine.
    w.log.clear();
    w.window->Playbutton_Click();
    QCOMPARE(w.log, (Log{"create 2", "release 1", "render 2 Melodi_ett.Mid", "run 2"}));
}

void TestTransport::stopItClosesThePanel() {
    Window w;
    playFirstSongUntil(w, 5);
    w.window->StopIt_Click();
    QCOMPARE(w.log, Log{"stop 1"});
    QVERIFY(!w.ui().ModHolder->isVisible());
    QVERIFY(!w.ui().picProgBack->isVisibleTo(w.ui().ModHolder));
    QCOMPARE(w.ui().lblTimer->text(), QString());
    QCOMPARE(w.window->windowTitle(), QString("Horatell"));
    QCOMPARE(w.ui().Melodi->text(), QString("Melodi ett"));
    QVERIFY(!w.window->ModTimer->isEnabled() && !w.window->EqualTimer1->isEnabled());
}

void TestTransport::stopControlsWhenIdle() {
    Window w;
    w.load();
    w.window->EqualTimer1->setEnabled(true);
    w.window->StopIt_Click();
    QVERIFY(!w.window->EqualTimer1->isEnabled());
    w.window->StopButton_Click();
    QVERIFY(w.log.empty());
    QCOMPARE(w.device.played, Log{"blip.QVE"});  // the press still clicks
}

void TestTransport::endOfSongClosesThePanel() {
    Window w;
    w.load();
    w.window->Operation_Click();
    w.engines.last.lock()->position = 64.0;
    w.log.clear();
    w.window->ModTimer_Timer();
    QCOMPARE(w.log, Log{"stop 1"});
    QVERIFY(!w.window->Playing);
    QVERIFY(!w.window->ModTimer->isEnabled());
    QVERIFY(!w.ui().ModHolder->isVisible());
    QCOMPARE(w.window->windowTitle(), QString("Horatell"));
    w.window->ModTimer_Timer();  // nothing more happens
    QCOMPARE(w.log, Log{"stop 1"});
}

void TestTransport::failedRenderAfterAnEarlierSong() {
    Window w;
    w.load();
    w.window->Operation_Click();
    w.engines.renders = false;
    w.log.clear();
    w.window->Operation_Click();
    QCOMPARE(w.log, (Log{"create 2", "release 1", "render 2 Melodi_två.Mid", "stop 2"}));
    QVERIFY(!w.ui().ModHolder->isVisible());
    QCOMPARE(w.window->windowTitle(), QString("Horatell"));
    QCOMPARE(w.ui().Melodi->text(), QString("Melodi ett"));
    QCOMPARE(w.ui().MaxDuration->text(), QString("[01:04]"));
    QCOMPARE(w.window->PlaylistIndex, 2);
}

void TestTransport::failedCreateWithoutAnyEngine() {
    Window w;
    w.load();
    w.engines.creates = false;
    w.window->Operation_Click();
    QCOMPARE(w.log, Log{"create failed"});
    // Nothing to stop: the panel stays open as the start left it.
    QVERIFY(w.ui().ModHolder->isVisible());
    QVERIFY(!w.window->Playing);
    QCOMPARE(w.window->PlaylistIndex, 1);
    w.window->StopButton_Click();
    QCOMPARE(w.log, Log{"create failed"});
}

void TestTransport::failedVolumeReadingStopsTheStart() {
    Window w;
    w.load();
    w.ports.failing = true;
    w.window->Operation_Click();
    QCOMPARE(w.log, (Log{"create 1", "render 1 Melodi_ett.Mid", "stop 1"}));
    QVERIFY(!w.window->Playing);
    QVERIFY(!w.ui().ModHolder->isVisible());
    // A click on a volume button with the mixer gone changes nothing and does not crash.
    w.window->Plusbutton_Click();
}

void TestTransport::clickInsideThePressPause() {
    Window w;
    w.load();
    w.window->Operation_Click();
    w.log.clear();
    // The music button is clicked while the play button's pause runs: its song starts
    // first, then the play button restarts the song that is current by then.
    w.pump.pending = [&] { w.window->Operation_Click(); };
    w.window->Playbutton_Click();
    QCOMPARE(w.log, (Log{"create 2", "release 1", "render 2 Melodi_två.Mid", "run 2", "create 3",
                         "release 2", "render 3 Melodi_två.Mid", "run 3"}));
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
    w.window->Operation_Click();
    w.engines.last.lock()->position = position;
    w.window->ModTimer_Timer();
    QCOMPARE(w.ui().lblTimer->text(), elapsed);
    QCOMPARE(w.ui().picProg->x(), knob);
    QCOMPARE(w.ui().picProg->y(), 0);
    QVERIFY(w.ui().picProgBack->isVisible());
}

void TestTransport::levelMetersComeOnFromSecondFour_data() {
    QTest::addColumn<double>("position");
    QTest::addColumn<bool>("on");
    QTest::newRow("2.5 s rounds to 2") << 2.5 << false;
    QTest::newRow("3.5 s rounds to 4") << 3.5 << true;
    QTest::newRow("61 s") << 61.0 << false;
    QTest::newRow("64 s") << 64.0 << true;
}

void TestTransport::levelMetersComeOnFromSecondFour() {
    QFETCH(double, position);
    QFETCH(bool, on);
    Window w;
    w.engines.duration = 100;
    w.load();
    w.window->Operation_Click();
    w.engines.last.lock()->position = position;
    w.window->ModTimer_Timer();
    QCOMPARE(w.window->EqualTimer1->isEnabled(), on);
    QCOMPARE(w.window->EqualTimer2->isEnabled(), on);
    if (on) {
        // A frame lights some rung of each meter.
        const QImage before = w.ui().Equalizer2->surface();
        w.window->EqualTimer1_Timer();
        w.window->EqualTimer2_Timer();
        QVERIFY(w.ui().Equalizer2->surface() != before);
    }
}

void TestTransport::volumeHeadFollowsReadingsAndSteps() {
    Window w;
    w.load();
    w.ports.reg = 0x77;
    w.window->Operation_Click();
    QCOMPARE(w.ui().HeadVolume->x(), 44);
    w.window->Plusbutton_Click();
    QCOMPARE(w.ports.reg, std::int16_t{0x88});
    QCOMPARE(w.ui().HeadVolume->x(), 51);
    w.window->Minusbutton_Click();
    w.window->Minusbutton_Click();
    QCOMPARE(w.ports.reg, std::int16_t{0x66});
    QCOMPARE(w.ui().HeadVolume->x(), 38);
}

void TestTransport::exitWhileASongPlays() {
    Window w;
    w.load();
    w.window->Operation_Click();
    w.log.clear();
    w.window->ExitNow_Click();
    QCOMPARE(w.log, (Log{"stop 1", "release 1"}));
    QVERIFY(!w.window->isVisible());
}

QTEST_MAIN(TestTransport)
#include "test_transport.moc"
