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
};

void TestWindow::controlsAtTheirPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("toolTip");
    auto row = [](const char* name, const char* parent, QRect geometry, const char* tip = "") {
        QTest::newRow(name) << name << parent << geometry << QString::fromUtf8(tip);
    };
    row("Pico", "Horatell", {0, 0, 364, 355});
    row("ExitNow", "Pico", {326, 222, 34, 24}, "Utgång");
    row("StopIt", "Pico", {326, 183, 34, 28}, "Musikstopp");
    row("Operation", "Pico", {328, 150, 34, 24}, "Musikhanterare");
    row("ModHolder", "Pico", {52, 40, 267, 68});
    row("Equalizer1", "ModHolder", {149, 4, 15, 40}, "Equalizer 1");
    row("Equalizer2", "ModHolder", {172, 4, 95, 40}, "Equalizer 2");
    row("picProgBack", "ModHolder", {55, 19, 84, 10}, "Förflyttningsline för slider");
    row("picProg", "picProgBack", {0, 0, 5, 10}, "Rörelsepekare vid musik");
    row("VolumeLine", "ModHolder", {22, 36, 102, 21}, "Volymsträcka 0 - 15");
    row("HeadVolume", "VolumeLine", {0, 0, 2, 11}, "Volymområdespekare");
    row("Minusbutton", "ModHolder", {12, 36, 5, 5}, "Sänker volymen");
    row("PlusButton", "ModHolder", {127, 36, 5, 5}, "Höjer volymen");
    row("StopButton", "ModHolder", {28, 19, 19, 11}, "Stop");
    row("Playbutton", "ModHolder", {3, 19, 19, 11}, "Play");
    row("Svensk", "Pico", {12, 152, 32, 20});
    row("DigitHolder", "Pico", {116, 284, 140, 32}, "I shows Digital Time");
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
        title += w.window->findChild<QLabel*>(QString("TitleLetter%1").arg(n))->text();
    QCOMPARE(title, QString("HORATELL"));
}

void TestWindow::startUp() {
    Window w;
    w.load();
    QVERIFY(w.window->isVisible());
    QVERIFY(!w.ui().ModHolder->isVisible());
    QVERIFY(w.window->sounds.ChimesEnabled);
    QCOMPARE(w.window->Playlist[0], std::string("/opt/horatell/Melodi_ett.Mid"));
    QCOMPARE(w.window->Playlist[1], std::string("/opt/horatell/Melodi_två.Mid"));
    QCOMPARE(w.window->Playlist[6], std::string("/opt/horatell/Melodi_sju.Mid"));
    QCOMPARE(w.window->sounds.SpeechFiles[29], std::string("S_29.QVE"));
    QCOMPARE(w.window->masterVolume.VolumeScale[16], std::int16_t{102});
    QCOMPARE(w.ui().MaxDuration->text(), QString("00:00"));
    // Start-up plays nothing and touches no engine or mixer.
    QVERIFY(w.log.empty());
    QVERIFY(w.device.played.empty());
    QVERIFY(w.ports.calls.empty());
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
    QCOMPARE(QString::fromStdString(w.window->ProgramFolder), expected);
    QCOMPARE(QString::fromStdString(w.window->Playlist[2]), expected + "Melodi_tre.Mid");
}

void TestWindow::digitalReadout() {
    Window w;
    w.load();
    QCOMPARE(w.ui().DigitHolder->caption(), QString("00:00.00"));
    w.time.set(14, 5, 9);
    w.window->CurrentTimer_Timer();
    QCOMPARE(w.ui().DigitHolder->caption().toStdString(),
             toolkit::RegionalTimeText().of(14 * 3600 + 5 * 60 + 9));
    QVERIFY(w.ui().DigitHolder->caption().contains("05:09"));
}

void TestWindow::readoutFitsLongTimeFormats() {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Window w;
    w.load();
    w.time.set(22, 58, 58);
    w.window->CurrentTimer_Timer();
    QLocale::setDefault(saved);
    auto* readout = w.ui().DigitHolder;
    QCOMPARE(readout->caption(), QString("10:58:58 PM"));
    QVERIFY(QFontMetrics(readout->font()).horizontalAdvance(readout->caption()) <= readout->width());
    QVERIFY(readout->font().pixelSize() >= 20);
    QCOMPARE(readout->geometry(), QRect(116, 284, 140, 32));
}

void TestWindow::tickDrawsHandsOnTheFace() {
    Window w;
    w.load();
    w.time.set(3, 0, 0);
    w.window->HeadTimer_Timer();
    const QImage face = w.ui().Pico->surface();
    QCOMPARE(face.pixel(235, 213) & 0xFFFFFF, toolkit::colourNumber(3));
    QCOMPARE(face.pixel(185, 173) & 0xFFFFFF, toolkit::colourNumber(10));
    QCOMPARE(face.pixel(185, 168) & 0xFFFFFF, toolkit::colourNumber(13));
}

namespace {
// A clock that turns one second on after it was first read.
class TurningClock : public toolkit::TimeOfDay {
public:
    explicit TurningClock(double start) : start_(start) {}
    double secondsSinceMidnight() const override { return start_ + (reads_++ > 0 ? 1 : 0); }

private:
    double start_;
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
    Horatell window({turning, device, engines, ports, pump, "/opt/horatell"});
    window.sounds.WFileInit();
    window.sounds.ChimesEnabled = true;
    window.HeadTimer_Timer();
    QCOMPARE(window.clock->state().PreviousTimeText, std::string("07:14:59"));
    QCOMPARE(device.played, (fixture::Log{"CHIMES.MID", "CHIMES.MID"}));
}

void TestWindow::faceMouseMoveRunsPendingEvents() {
    Window w;
    w.load();
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    w.window->Pico_MouseMove();
    QVERIFY(ran);
}

void TestWindow::closingStopsTheSongAndReleasesTheEngine() {
    Window w;
    w.load();
    w.window->Operation_Click();
    w.log.clear();
    w.window->close();
    QCOMPARE(w.log, (fixture::Log{"stop 1", "release 1"}));
    QVERIFY(!w.window->MediaControl && !w.window->MediaPosition && !w.window->MediaAudio);
    QVERIFY(!w.window->isVisible());
}

QTEST_MAIN(TestWindow)
#include "test_window.moc"
