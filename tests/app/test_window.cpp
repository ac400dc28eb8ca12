#include <QtTest>

#include "Colour.h"
#include "RegionalTimeText.h"
#include "WindowFixture.h"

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
    void chimesReadTheClockAfterTheHands();
    void faceMouseMoveRunsPendingEvents();
    void closingStopsTheSongAndReleasesTheEngine();
    void controlsReachTheirHandlers_data();
    void controlsReachTheirHandlers();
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
    QVERIFY(w.device.played.empty());
    QVERIFY(w.ports.calls.empty());

    // The chimes are on, the speech table is filled, and the playlist walks the folder.
    w.time.set(12, 29, 29);
    w.moveOver("speakingClockFlag");
    QCOMPARE(w.device.played, (fixture::Log{"S_Kloc_A.QVE", "S_12.QVE", "S_29.QVE", "S_29.QVE"}));
    w.device.played.clear();
    w.time.set(12, 30, 0);
    w.fire("tickTimer");
    QCOMPARE(w.device.played, (fixture::Log{"CHIMES.MID", "CHIMES.MID", "CHIMES.MID"}));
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
    QCOMPARE(face.pixel(235, 213) & 0xFFFFFF, toolkit::colourNumber(3));
    QCOMPARE(face.pixel(185, 173) & 0xFFFFFF, toolkit::colourNumber(10));
    QCOMPARE(face.pixel(185, 168) & 0xFFFFFF, toolkit::colourNumber(13));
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

void TestWindow::chimesReadTheClockAfterTheHands() {
    TurningClock turning(7 * 3600 + 14 * 60 + 59);
    fixture::StandInSoundDevice device;
    fixture::Log log;
    fixture::StandInEngines engines(log);
    fixture::StandInPorts ports;
    toolkit::SettableTimeOfDay pumpTime;
    fixture::SteppingPump pump(pumpTime);
    ClockWindow window({turning, device, engines, ports, pump, "/opt/horatell"});
    window.start();
    turning.arm();
    emit window.findChild<toolkit::IntervalTimer*>("tickTimer")->tick();
    QCOMPARE(device.played, (fixture::Log{"CHIMES.MID", "CHIMES.MID"}));
    // The hands are those of the first reading, as a window at that time draws them.
    Window reference;
    reference.load();
    reference.time.set(7, 14, 59);
    reference.fire("tickTimer");
    QCOMPARE(window.findChild<toolkit::PictureBox*>("clockFace")->surface(),
             reference.control<toolkit::PictureBox>("clockFace")->surface());
}

void TestWindow::faceMouseMoveRunsPendingEvents() {
    Window w;
    w.load();
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    w.moveOver("clockFace");
    QVERIFY(ran);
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
    w.log.clear();
    w.ports.calls.clear();
    const QByteArray name = control.toLatin1();
    if (move)
        w.moveOver(name.constData());
    else
        w.click(name.constData());
    auto joined = [](const fixture::Log& log, bool writesOnly = false) {
        QStringList items;
        for (const auto& item : log)
            if (!writesOnly || item.rfind("out", 0) == 0) items << QString::fromStdString(item);
        return items.join(',');
    };
    QStringList shown;
    if (w.control("musicPanel")->isVisible()) shown << "panel";
    if (w.window->isVisible()) shown << "window";
    QCOMPARE(joined(w.log) + '|' + joined(w.device.played) + '|' + joined(w.ports.calls, true) +
                 '|' + shown.join(','),
             effect);
}

QTEST_MAIN(TestWindow)
#include "test_window.moc"
