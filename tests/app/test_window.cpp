// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QtTest>

#include "RegionalTimeText.h"
#include "WindowFixture.h"

using namespace horatell;
using namespace horatell::app;

using fixture::Window;

class TestWindow : public QObject {
    Q_OBJECT
private slots:
    void controlsAtTheirPlaces_data();
    void controlsAtTheirPlaces();
    void windowIsABorderlessToolWindow();
    void startUp();
    void programFolder_data();
    void programFolder();
    void digitalReadout();
    void readoutFitsLongTimeFormats();
    void tickDrawsHandsOnTheFace();
    void chimesStrikeForTheSecondTheHandsShow();
    void chimeRunsOnEveryTick_data();
    void chimeRunsOnEveryTick();
    void closingStopsTheSongAndReleasesTheEngine();
    void controlsReachTheirHandlers_data();
    void controlsReachTheirHandlers();
    void aPointerOnTheMusicButtonWarmsThePlayer_data();
    void aPointerOnTheMusicButtonWarmsThePlayer();
    void clockMovesOnWhileItSounds_data();
    void clockMovesOnWhileItSounds();
    void readoutLeavesItsFrameAlone();
    void labelsLieBeneathPictureControls_data();
    void labelsLieBeneathPictureControls();
};

void TestWindow::controlsAtTheirPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("toolTip");
    auto row = [](const char* name, const char* parent, QRect geometry, const char* tip = "") {
        QTest::newRow(name) << name << parent << geometry << QString::fromUtf8(tip);
    };
    row("clockFace", "ClockWindow", {0, 0, 364, 355});
    row("exitButton", "clockFace", {326, 222, 34, 24}, "Utgång (Esc)");
    row("stopMusicButton", "clockFace", {326, 183, 34, 28}, "Musikstopp (X)");
    row("musicButton", "clockFace", {328, 150, 34, 24}, "Musikhanterare (M)");
    row("musicPanel", "clockFace", {52, 40, 267, 68});
    row("singleBarMeter", "musicPanel", {149, 4, 15, 40}, "Equalizer 1");
    row("multiBarMeter", "musicPanel", {172, 4, 95, 40}, "Equalizer 2");
    row("progressTrack", "musicPanel", {55, 19, 84, 10}, "Förflyttningsline för slider");
    row("progressKnob", "progressTrack", {0, 0, 5, 10}, "Rörelsepekare vid musik");
    row("volumeScale", "musicPanel", {22, 36, 102, 21}, "Volymsträcka 0 - 15");
    row("volumeHead", "volumeScale", {0, 0, 2, 11}, "Volymområdespekare");
    row("volumeDownButton", "musicPanel", {12, 36, 5, 5}, "Sänker volymen (−)");
    row("volumeUpButton", "musicPanel", {127, 36, 5, 5}, "Höjer volymen (+)");
    row("stopSongButton", "musicPanel", {28, 19, 19, 11}, "Stop (.)");
    row("restartSongButton", "musicPanel", {3, 19, 19, 11}, "Play (R)");
    row("speakingClockFlag", "clockFace", {12, 152, 32, 20});
    row("digitalReadout", "clockFace", {116, 284, 140, 32}, "I shows Digital Time");
}

void TestWindow::controlsAtTheirPlaces() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, toolTip);
    Window w;
    w.load();
    auto* control = w.window->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->geometry(), geometry);
    if (!toolTip.isEmpty()) QCOMPARE(control->toolTip(), toolTip);
}

void TestWindow::windowIsABorderlessToolWindow() {
    Window w;
    w.load();
    QVERIFY(w.window->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(w.window->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    QCOMPARE(w.window->size(), QSize(364, 356));
    QCOMPARE(w.window->windowTitle(), QString("Horatell"));
    QVERIFY(w.window->testAttribute(Qt::WA_AlwaysShowToolTips));
    // The title letters spell the name across the face, left to right.
    QString title;
    for (int n = 1; n <= 8; ++n)
        title += w.window->findChild<QLabel*>(QString("titleLetter%1").arg(n))->text();
    QCOMPARE(title, QString("HORATELL"));
}

void TestWindow::startUp() {
    Window w;
    w.load();
    QVERIFY(w.window->isVisible());
    QVERIFY(!w.control("musicPanel")->isVisible());
    QCOMPARE(w.control<QLabel>("songLength")->text(), QString("00:00"));
    // Start-up plays nothing and touches no engine or mixer.
    QVERIFY(w.log.empty());
    QVERIFY(w.device->played().empty());
    QVERIFY(w.ports.calls.empty());

    // The chimes are on, the speech table is filled, and the playlist walks the folder.
    w.time.set(12, 29, 29);
    w.moveOver("speakingClockFlag");
    QTRY_COMPARE(w.device->played(),
                 (fixture::Log{"S_Kloc_A.QVE", "S_12.QVE", "S_29.QVE", "S_29.QVE"}));
    w.device->forget();
    w.time.set(12, 30, 0);
    w.fire("tickTimer");
    QTRY_COMPARE(w.device->played(), (fixture::Log{"CHIMES.MID", "CHIMES.MID", "CHIMES.MID"}));
    QStringList captions;
    for (int click = 0; click < 7; ++click) {
        w.click("musicButton");
        captions << w.window->windowTitle();
    }
    QCOMPARE(captions.at(0), QString("Horatell [/opt/horatell/Melodi_ett.Mid]"));
    QCOMPARE(captions.at(1), QString("Horatell [/opt/horatell/Melodi_två.Mid]"));
    QCOMPARE(captions.at(6), QString("Horatell [/opt/horatell/Melodi_sju.Mid]"));
}

void TestWindow::programFolder_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");
    QTest::newRow("root") << "/"
                          << "/";
    QTest::newRow("ordinary") << "/usr/lib/horatell"
                              << "/usr/lib/horatell/";
}

void TestWindow::programFolder() {
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    Window w(folder.toStdString());
    w.load();
    for (int click = 0; click < 3; ++click) w.click("musicButton");
    QCOMPARE(w.window->windowTitle(), "Horatell [" + expected + "Melodi_tre.Mid]");
}

void TestWindow::digitalReadout() {
    Window w;
    w.load();
    QCOMPARE(w.control<toolkit::ReadoutLabel>("digitalReadout")->caption(), QString("00:00.00"));
    w.time.set(14, 5, 9);
    w.fire("readoutTimer");
    QCOMPARE(w.control<toolkit::ReadoutLabel>("digitalReadout")->caption().toStdString(),
             toolkit::RegionalTimeText().of(14 * 3600 + 5 * 60 + 9));
    QVERIFY(w.control<toolkit::ReadoutLabel>("digitalReadout")->caption().contains("05:09"));
}

void TestWindow::readoutFitsLongTimeFormats() {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Window w;
    w.load();
    w.time.set(22, 58, 58);
    w.fire("readoutTimer");
    QLocale::setDefault(saved);
    auto* readout = w.control<toolkit::ReadoutLabel>("digitalReadout");
    QCOMPARE(readout->caption(), QString("10:58:58 PM"));
    QVERIFY(QFontMetrics(readout->font()).horizontalAdvance(readout->caption()) <=
            readout->width());
    QVERIFY(readout->font().pixelSize() >= 20);
    QCOMPARE(readout->geometry(), QRect(116, 284, 140, 32));
}

void TestWindow::tickDrawsHandsOnTheFace() {
    Window w;
    w.load();
    w.time.set(3, 0, 0);
    w.fire("tickTimer");
    const QImage face = w.control<toolkit::PictureBox>("clockFace")->surface();
    QCOMPARE(face.pixel(235, 213) & 0xFFFFFF, 0x008080u);
    QCOMPARE(face.pixel(185, 173) & 0xFFFFFF, 0x00FF00u);
    QCOMPARE(face.pixel(185, 168) & 0xFFFFFF, 0xFF00FFu);
}

namespace {
// A clock that, once armed, turns one second on after its next reading.
class TurningClock : public toolkit::TimeOfDay {
public:
    explicit TurningClock(double start) : start_(start) {}
    void arm() { armed_ = true; }
    double secondsSinceMidnight() const override {
        if (!armed_) return start_;
        return start_ + (reads_++ > 0 ? 1 : 0);
    }

private:
    double start_;
    bool armed_ = false;
    mutable int reads_ = 0;
};
}  // namespace

// The chime strikes for the second the hands show: one reading of the clock a tick, even
// when the clock turns to the quarter just after it.
void TestWindow::chimesStrikeForTheSecondTheHandsShow() {
    TurningClock turning(7 * 3600 + 14 * 60 + 59);
    auto device = std::make_shared<fixture::StandInSoundDevice>();
    fixture::Log log;
    fixture::StandInEngines engines(log);
    fixture::StandInPorts ports;
    ClockWindow window({turning, device, engines, ports, "/opt/horatell"});
    window.start();
    turning.arm();
    auto* tickTimer = window.findChild<toolkit::IntervalTimer*>("tickTimer");
    emit tickTimer->tick();
    // The hands are those of the first reading, as a window at that time draws them.
    Window reference;
    reference.load();
    reference.time.set(7, 14, 59);
    reference.fire("tickTimer");
    QCOMPARE(window.findChild<toolkit::PictureBox*>("clockFace")->surface(),
             reference.control<toolkit::PictureBox>("clockFace")->surface());
    // The next tick reads the quarter: the hands move on and the chime strikes twice.
    emit tickTimer->tick();
    QTRY_COMPARE(device->played(), (fixture::Log{"CHIMES.MID", "CHIMES.MID"}));
}

void TestWindow::chimeRunsOnEveryTick_data() {
    QTest::addColumn<QList<double>>("ticks");  // seconds since midnight
    QTest::addColumn<int>("strikes");
    // The hands do not change at a first tick at midnight, nor at a second tick within
    // the same second: the chime is struck all the same, once a tick.
    QTest::newRow("first tick at 00:00:00") << QList<double>{0.0} << 1;
    QTest::newRow("two ticks within 10:15:00")
        << QList<double>{10 * 3600 + 15 * 60 + 0.1, 10 * 3600 + 15 * 60 + 0.9} << 4;
    QTest::newRow("10:14:59, then 10:15:00 twice")
        << QList<double>{10 * 3600 + 14 * 60 + 59.5, 10 * 3600 + 15 * 60 + 0.2,
                         10 * 3600 + 15 * 60 + 0.7}
        << 4;
}

void TestWindow::chimeRunsOnEveryTick() {
    QFETCH(QList<double>, ticks);
    QFETCH(int, strikes);
    Window w;
    w.load();
    for (const double at : ticks) {
        w.time.set(at);
        w.fire("tickTimer");
    }
    QTRY_COMPARE(w.device->played(), fixture::Log(std::size_t(strikes), "CHIMES.MID"));
}

void TestWindow::closingStopsTheSongAndReleasesTheEngine() {
    Window w;
    w.load();
    w.click("musicButton");
    w.log.clear();
    w.window->close();
    QCOMPARE(w.log, (fixture::Log{"stop 1", "release 1"}));
    QVERIFY(!w.window->isVisible());
}

void TestWindow::controlsReachTheirHandlers_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("move");
    QTest::addColumn<QString>("effect");
    // What the stand-ins saw after one click (or pointer move) on a window whose first
    // song plays: engine calls | sounds | mixer writes | panel and window visibility.
    auto row = [](const char* control, bool move, const char* effect) {
        QTest::newRow(control) << control << move << effect;
    };
    row("musicButton", false,
        "create 2,release 1,render 2 Melodi_två.Mid,run 2||out 548 34|panel,window");
    row("restartSongButton", false,
        "create 2,release 1,render 2 Melodi_ett.Mid,run 2|blip.QVE|out 548 34|panel,window");
    row("stopSongButton", false, "stop 1|blip.QVE||panel,window");
    row("stopMusicButton", false, "stop 1|||window");
    row("volumeUpButton", false, "||out 548 34,out 549 152,out 549 153|panel,window");
    row("volumeDownButton", false, "||out 548 34,out 549 135,out 549 119|panel,window");
    row("exitButton", false, "stop 1,release 1|||");
    row("speakingClockFlag", true, "|S_Kloc_A.QVE,S_12.QVE,S_34.QVE,S_56.QVE||panel,window");
}

void TestWindow::controlsReachTheirHandlers() {
    QFETCH(QString, control);
    QFETCH(bool, move);
    QFETCH(QString, effect);
    Window w;
    w.load();
    w.click("musicButton");
    w.forgetEffects();
    const QByteArray name = control.toLatin1();
    if (move)
        w.moveOver(name.constData());
    else
        w.click(name.constData());
    // Sounds play on their own thread and the panel's buttons act after their press.
    QTRY_COMPARE(w.effects(), effect);
}

// A pointer entering the music button is on its way to a song: the synthesizer and the
// mixer get ready then, and for no other control.
void TestWindow::aPointerOnTheMusicButtonWarmsThePlayer_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("warmUps");
    QTest::newRow("musicButton") << "musicButton" << 1;
    QTest::newRow("speakingClockFlag") << "speakingClockFlag" << 0;
    QTest::newRow("clockFace") << "clockFace" << 0;
    QTest::newRow("exitButton") << "exitButton" << 0;
}

void TestWindow::aPointerOnTheMusicButtonWarmsThePlayer() {
    QFETCH(QString, control);
    QFETCH(int, warmUps);
    Window w;
    w.load();
    // Whatever the start did (the window's own activation is no sign of a song).
    const int warmedAtStart = w.engines.warmUps;
    const int preparedAtStart = w.ports.preparations;
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(w.control(control.toLatin1().constData()), &enter);
    QCOMPARE(w.engines.warmUps - warmedAtStart, warmUps);
    QCOMPARE(w.ports.preparations - preparedAtStart, warmUps);
    QCOMPARE(w.log, fixture::Log{});  // nothing was created or played
}

namespace {

// The face of a window whose clock ticked once at the given time.
QImage faceAt(int hour, int minute, int second) {
    Window reference;
    reference.load();
    reference.time.set(hour, minute, second);
    reference.fire("tickTimer");
    return reference.control<toolkit::PictureBox>("clockFace")->surface();
}

QImage asRgb32(const QPixmap& pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

void TestWindow::clockMovesOnWhileItSounds_data() {
    QTest::addColumn<bool>("announcement");
    QTest::newRow("inside the strikes of a quarter to") << false;
    QTest::newRow("inside an announcement") << true;
}

// A sound that takes its time (a device that holds every sound until told) holds nothing
// of the window: the hands and the readout follow the seconds, and a press on a panel
// button sinks, clicks and acts on time, all while the first sound still plays.
void TestWindow::clockMovesOnWhileItSounds() {
    QFETCH(bool, announcement);
    Window w;
    w.load();
    w.click("musicButton");
    w.device->held = true;
    w.time.set(10, 45, 0);
    w.fire("tickTimer");
    if (announcement) w.moveOver("speakingClockFlag");
    QTRY_COMPARE(w.device->played().size(), std::size_t{1});
    for (int second = 1; second <= 3; ++second) {
        w.time.set(10, 45, second);
        w.fire("tickTimer");
        w.fire("readoutTimer");
    }
    QCOMPARE(w.control<toolkit::ReadoutLabel>("digitalReadout")->caption().toStdString(),
             toolkit::RegionalTimeText().of(10 * 3600 + 45 * 60 + 3));
    QVERIFY(w.control<toolkit::PictureBox>("clockFace")->surface() == faceAt(10, 45, 3));
    w.log.clear();
    w.click("restartSongButton");
    QTRY_COMPARE(w.log,
                 (fixture::Log{"create 2", "release 1", "render 2 Melodi_ett.Mid", "run 2"}));
    QCOMPARE(w.device->played().size(), std::size_t{1});  // the first strike still plays
    w.device->held = false;
    const fixture::Log strikes(4, "CHIMES.MID");
    fixture::Log expected = strikes;
    if (announcement)
        expected.insert(expected.end(), {"S_Kloc_A.QVE", "S_10.QVE", "S_45.QVE", "S_03.QVE"});
    expected.push_back("blip.QVE");
    QTRY_COMPARE(w.device->played(), expected);
}

// The readout is opaque only over the black window of its frame: every pixel around it
// that the face picture does not have black is shown as the picture has it.
void TestWindow::readoutLeavesItsFrameAlone() {
    Window w;
    w.load();
    w.time.set(22, 58, 58);
    w.fire("readoutTimer");
    const QImage picture = w.control<toolkit::PictureBox>("clockFace")
                               ->picture()
                               .toImage()
                               .convertToFormat(QImage::Format_RGB32);
    const QImage shown = asRgb32(w.window->grab());
    const QRect box = w.control("digitalReadout")->geometry();
    int brass = 0;
    for (int y = box.top() - 2; y <= box.bottom() + 2; ++y) {
        for (int x = box.left() - 2; x <= box.right() + 2; ++x) {
            if ((picture.pixel(x, y) & 0xFFFFFF) == 0) continue;
            ++brass;
            QVERIFY2(shown.pixel(x, y) == picture.pixel(x, y),
                     qPrintable(QString("%1,%2").arg(x).arg(y)));
        }
    }
    QVERIFY(brass > 140);  // the frame's top row at least
    // And the readout still shows its text in the black window.
    const QImage text = shown.copy(box.adjusted(0, 1, 0, 0));
    QVERIFY(text.pixel(0, 0) == qRgb(0, 0, 0));
    bool lit = false;
    for (int y = 0; y < text.height() && !lit; ++y)
        for (int x = 0; x < text.width() && !lit; ++x) lit = (text.pixel(x, y) & 0xFF00) != 0;
    QVERIFY(lit);
}

void TestWindow::labelsLieBeneathPictureControls_data() {
    QTest::addColumn<QPoint>("spot");
    QTest::addColumn<QString>("control");
    // The top rows of the picture controls the song title overlaps (panel at 52,40).
    QTest::newRow("play triangle's tip") << QPoint(52 + 3 + 6, 40 + 19 + 1) << "restartSongButton";
    QTest::newRow("stop square's top") << QPoint(52 + 28 + 9, 40 + 19) << "stopSongButton";
    QTest::newRow("progress track's top") << QPoint(52 + 55 + 40, 40 + 19) << "progressTrack";
    QTest::newRow("knob's top") << QPoint(52 + 55 + 2, 40 + 19) << "progressKnob";
}

void TestWindow::labelsLieBeneathPictureControls() {
    QFETCH(QPoint, spot);
    QFETCH(QString, control);
    Window w;
    w.load();
    w.click("musicButton");
    w.engines.last.lock()->at = 1;
    w.fire("progressTimer");
    QCOMPARE(w.window->childAt(spot)->objectName(), control);
    const QImage shown = asRgb32(w.window->grab());
    if (control == "restartSongButton") {
        // The play triangle's green tip is seen, and a click there restarts the song.
        QCOMPARE(shown.pixel(spot) & 0xFFFFFF, 0x55FF55u);
        w.log.clear();
        QTest::mouseClick(w.window->windowHandle(), Qt::LeftButton, {}, spot);
        QTRY_VERIFY(!w.log.empty());
        QCOMPARE(w.log.at(0), std::string("create 2"));
    }
}

QTEST_MAIN(TestWindow)
#include "test_window.moc"
