// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The media controls (MPRIS) on the real window and its stand-ins, without a bus: the
// tests call the two interfaces as the bus would and read what the panel did. The tests
// run with no session bus (DBUS_SESSION_BUS_ADDRESS=disabled:), which the last test
// checks costs one debug line and nothing else.

#include <QDBusObjectPath>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QtTest>

#include "MprisService.h"
#include "MusicPanel.h"
#include "PressFeedback.h"
#include "WindowFixture.h"

using namespace horatell;

using fixture::Log;
using fixture::Window;

namespace {

MprisService& mprisOf(const Window& w) {
    auto* service = w.window->findChild<MprisService*>();
    if (!service) qFatal("no MPRIS service");
    return *service;
}

QString status(const Window& w) {
    return mprisOf(w).player().playbackStatus();
}

// The song's title as MPRIS tells it.
QString title(const Window& w) {
    return mprisOf(w).player().metadata().value("xesam:title").toString();
}

// The changed properties' names and, for the status, its value: "Metadata" or
// "PlaybackStatus=Paused", one entry for each PropertiesChanged.
QStringList changes(QSignalSpy& spy) {
    QStringList told;
    for (const QList<QVariant>& signal : spy) {
        const QVariantMap changed = signal.at(1).toMap();
        QStringList names;
        for (auto item = changed.begin(); item != changed.end(); ++item)
            names << (item.key() == "PlaybackStatus" ? item.key() + '=' + item.value().toString()
                                                     : item.key());
        told << names.join('+');
    }
    spy.clear();
    return told;
}

// Whether a level meter shows any lit rung (red or green).
bool meterLit(const Window& w, const char* meter) {
    const QImage shown = w.control<toolkit::PictureBox>(meter)->surface();
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if ((shown.pixel(x, y) & 0xFF0000) == 0xFF0000 ||
                (shown.pixel(x, y) & 0x00FF00) == 0x00FF00)
                return true;
    return false;
}

QStringList messages;
void collect(QtMsgType, const QMessageLogContext& context, const QString& message) {
    messages << QString::fromLatin1(context.category ? context.category : "") + ": " + message;
}

}  // namespace

class TestMpris : public QObject {
    Q_OBJECT
private slots:
    void theProgramIsNamed();
    void statusFollowsThePanel();
    void pauseHaltsWhereTheSongIs();
    void playAfterStopStartsTheSongAgain();
    void stopIsTheRedSquareWithoutItsPress();
    void metadataNamesTheSong();
    void positionInMicroseconds();
    void nextAndPreviousWalkThePlaylist();
    void propertiesChangedOnEveryChange();
    void restartTellsTheJumpBack();
    void controlsActOnlyWhileThePanelIsOpen();
    void endOfSongIsStopped();
    void raiseAndQuit();
    void noSessionBusIsOneDebugLine();
};

void TestMpris::theProgramIsNamed() {
    Window w;
    w.load();
    const MprisRootAdaptor& root = mprisOf(w).root();
    QCOMPARE(root.identity(), QString("Horatell"));
    QCOMPARE(root.desktopEntry(), QString("io.github.horatell.Horatell"));
    QVERIFY(root.canQuit() && root.canRaise() && !root.hasTrackList());
    const MprisPlayerAdaptor& player = mprisOf(w).player();
    QVERIFY(player.canPlay() && player.canPause() && player.canGoNext() && player.canGoPrevious() &&
            player.canControl() && !player.canSeek());
    QCOMPARE(MprisService::ServiceName, QString("org.mpris.MediaPlayer2.horatell"));
    QCOMPARE(MprisService::ObjectPath, QString("/org/mpris/MediaPlayer2"));
}

void TestMpris::statusFollowsThePanel() {
    Window w;
    w.load();
    QCOMPARE(status(w), QString("Stopped"));
    w.click("musicButton");
    QCOMPARE(status(w), QString("Playing"));
    mprisOf(w).player().PlayPause();
    w.settle();  // the song is read beside the window
    QCOMPARE(status(w), QString("Paused"));
    mprisOf(w).player().PlayPause();
    w.settle();  // the song is read beside the window
    QCOMPARE(status(w), QString("Playing"));
    mprisOf(w).player().Pause();
    mprisOf(w).player().Pause();  // already paused: no change
    QCOMPARE(status(w), QString("Paused"));
    mprisOf(w).player().Play();
    w.settle();                  // the song is read beside the window
    mprisOf(w).player().Play();  // already playing: no change
    QCOMPARE(status(w), QString("Playing"));
    mprisOf(w).player().Stop();
    QCOMPARE(status(w), QString("Stopped"));
    QCOMPARE(w.control<MusicPanel>("musicPanel")->playbackState(),
             MusicPanel::PlaybackState::Stopped);
    w.click("stopMusicButton");
    QCOMPARE(status(w), QString("Stopped"));
}

// Pause halts the engine where it is, the panel open, the caption and the elapsed time
// as they were at the halt; Play resumes the same engine, which goes on at that frame.
void TestMpris::pauseHaltsWhereTheSongIs() {
    Window w;
    w.load();
    w.click("musicButton");
    w.engines.last.lock()->at = 10;
    w.fire("progressTimer");
    QVERIFY(w.timer("meterTimer")->isEnabled());
    w.engines.last.lock()->at = 11.7;
    w.log.clear();
    mprisOf(w).player().Pause();
    QCOMPARE(w.log, Log{"stop 1"});
    QCOMPARE(w.control<QLabel>("elapsedTime")->text(), QString("00:12"));
    QVERIFY(w.control("musicPanel")->isVisible());
    QVERIFY(!w.timer("progressTimer")->isEnabled() && !w.timer("meterTimer")->isEnabled());
    QCOMPARE(w.window->windowTitle(), QString("Horatell [/opt/horatell/Melodi_ett.Mid]"));
    w.fire("progressTimer");  // a tick still on its way shows nothing new
    QCOMPARE(w.log, Log{"stop 1"});
    w.log.clear();
    mprisOf(w).player().Play();
    w.settle();  // the song is read beside the window
    QCOMPARE(w.log, Log{"run 1"});
    QVERIFY(w.timer("progressTimer")->isEnabled());
    w.engines.last.lock()->at = 12.8;
    w.fire("progressTimer");
    QCOMPARE(w.control<QLabel>("elapsedTime")->text(), QString("00:13"));
    QVERIFY(w.timer("meterTimer")->isEnabled());
}

void TestMpris::playAfterStopStartsTheSongAgain() {
    Window w;
    w.load();
    w.click("musicButton");
    mprisOf(w).player().Stop();
    w.log.clear();
    mprisOf(w).player().PlayPause();
    w.settle();  // the song is read beside the window
    QCOMPARE(w.log, (Log{"create 2", "release 1", "render 2 Melodi_ett.Mid", "run 2"}));
    QCOMPARE(status(w), QString("Playing"));
    // The red square stops, the remote control plays: the same song again.
    w.click("stopSongButton");
    w.log.clear();
    mprisOf(w).player().Play();
    w.settle();  // the song is read beside the window
    QCOMPARE(w.log, (Log{"create 3", "release 2", "render 3 Melodi_ett.Mid", "run 3"}));
}

// Stop acts at once, with no press of the red square: the button stays where it is, no
// click sounds, and the meters go dark at once.
void TestMpris::stopIsTheRedSquareWithoutItsPress() {
    Window w;
    w.load();
    w.click("musicButton");
    w.engines.last.lock()->at = 5;
    w.fire("progressTimer");
    w.fire("meterTimer");
    QVERIFY(meterLit(w, "singleBarMeter") || meterLit(w, "multiBarMeter"));
    const QPoint rest = w.control("stopSongButton")->pos();
    w.forgetEffects();
    mprisOf(w).player().Stop();
    QCOMPARE(w.effects(), QString("stop 1|||panel,window"));
    QCOMPARE(w.control("stopSongButton")->pos(), rest);
    QCOMPARE(w.control<QLabel>("elapsedTime")->text(), QString("00:05"));
    QVERIFY(!w.timer("progressTimer")->isEnabled() && !w.timer("meterTimer")->isEnabled());
    QVERIFY(!meterLit(w, "singleBarMeter") && !meterLit(w, "multiBarMeter"));
    QTest::qWait(sound::PressFeedback::PauseMs + 50);
    QCOMPARE(w.device->played(), Log{});
}

void TestMpris::metadataNamesTheSong() {
    Window w;
    w.load();
    w.click("musicButton");
    const QVariantMap song = mprisOf(w).player().metadata();
    QCOMPARE(song.value("mpris:trackid").value<QDBusObjectPath>().path(),
             QString("/io/github/horatell/Horatell/song1"));
    QCOMPARE(song.value("xesam:title").toString(), QString("Melodi ett"));
    QCOMPARE(song.value("mpris:length").metaType(), QMetaType::fromType<qlonglong>());
    QCOMPARE(song.value("mpris:length").toLongLong(), 64'000'000LL);
    QCOMPARE(song.value("xesam:url").toString(), QString("file:///opt/horatell/Melodi_ett.Mid"));
    w.click("musicButton");
    QCOMPARE(title(w), QString("Melodi två"));
    QCOMPARE(mprisOf(w).player().metadata().value("mpris:trackid").value<QDBusObjectPath>().path(),
             QString("/io/github/horatell/Horatell/song2"));
}

void TestMpris::positionInMicroseconds() {
    Window w;
    w.load();
    w.click("musicButton");
    w.engines.last.lock()->at = 5.25;
    QCOMPARE(mprisOf(w).player().position(), 5'250'000LL);
    mprisOf(w).player().Pause();
    QCOMPARE(mprisOf(w).player().position(), 5'250'000LL);
    // Past the end the position holds at the length.
    w.engines.last.lock()->at = 64.5;
    QCOMPARE(mprisOf(w).player().position(), 64'000'000LL);
    // Stopped, Play starts from the beginning: that is the position.
    mprisOf(w).player().Stop();
    QCOMPARE(mprisOf(w).player().position(), 0LL);
}

// Next is the music button; Previous plays the song before the current one, the last
// before the first, and the music button then goes on after it.
void TestMpris::nextAndPreviousWalkThePlaylist() {
    Window w;
    w.load();
    w.click("musicButton");
    mprisOf(w).player().Next();
    w.settle();  // the song is read beside the window
    QCOMPARE(title(w), QString("Melodi två"));
    QCOMPARE(w.window->windowTitle(), QString("Horatell [/opt/horatell/Melodi_två.Mid]"));
    mprisOf(w).player().Next();
    w.settle();  // the song is read beside the window
    QCOMPARE(title(w), QString("Melodi tre"));
    w.log.clear();
    mprisOf(w).player().Previous();
    w.settle();  // the song is read beside the window
    QCOMPARE(w.log, (Log{"create 4", "release 3", "render 4 Melodi_två.Mid", "run 4"}));
    mprisOf(w).player().Previous();
    w.settle();  // the song is read beside the window
    QCOMPARE(title(w), QString("Melodi ett"));
    mprisOf(w).player().Previous();
    w.settle();  // the song is read beside the window
    QCOMPARE(title(w), QString("Melodi sju"));
    w.click("musicButton");
    QCOMPARE(title(w), QString("Melodi ett"));
    // From a paused song too, as the music button does.
    mprisOf(w).player().Pause();
    mprisOf(w).player().Next();
    w.settle();  // the song is read beside the window
    QCOMPARE(title(w), QString("Melodi två"));
    QCOMPARE(status(w), QString("Playing"));
}

void TestMpris::propertiesChangedOnEveryChange() {
    Window w;
    w.load();
    QSignalSpy told(&mprisOf(w), &MprisService::propertiesChanged);
    w.click("musicButton");
    QVERIFY(!told.isEmpty());
    QCOMPARE(told.first().at(0).toString(), QString("org.mpris.MediaPlayer2.Player"));
    QCOMPARE(changes(told), (QStringList{"Metadata", "PlaybackStatus=Playing"}));
    mprisOf(w).player().PlayPause();
    w.settle();  // the song is read beside the window
    QCOMPARE(changes(told), QStringList{"PlaybackStatus=Paused"});
    mprisOf(w).player().Play();
    w.settle();  // the song is read beside the window
    QCOMPARE(changes(told), QStringList{"PlaybackStatus=Playing"});
    mprisOf(w).player().Next();
    w.settle();  // the song is read beside the window
    QCOMPARE(changes(told), QStringList{"Metadata"});
    mprisOf(w).player().Stop();
    QCOMPARE(changes(told), QStringList{"PlaybackStatus=Stopped"});
    mprisOf(w).player().Previous();
    w.settle();  // the song is read beside the window
    QCOMPARE(changes(told), (QStringList{"Metadata", "PlaybackStatus=Playing"}));
    // The panel's own buttons are told as well.
    w.click("stopSongButton");
    QCOMPARE(changes(told), QStringList{"PlaybackStatus=Stopped"});
    w.click("stopMusicButton");
    QCOMPARE(changes(told), QStringList{});
    w.click("musicButton");
    QCOMPARE(changes(told), (QStringList{"Metadata", "PlaybackStatus=Playing"}));
    // Nothing changed, nothing told.
    mprisOf(w).player().Play();
    w.settle();  // the song is read beside the window
    QCOMPARE(changes(told), QStringList{});
}

// The same song started again from its beginning: Seeked to 0, the metadata unchanged.
void TestMpris::restartTellsTheJumpBack() {
    Window w;
    w.load();
    w.click("musicButton");
    QSignalSpy told(&mprisOf(w), &MprisService::propertiesChanged);
    QSignalSpy seeked(&mprisOf(w).player(), &MprisPlayerAdaptor::Seeked);
    w.click("restartSongButton");
    QTRY_COMPARE(seeked.size(), 1);
    QCOMPARE(seeked.first().at(0).toLongLong(), 0LL);
    QCOMPARE(changes(told), QStringList{});
    mprisOf(w).player().Next();
    w.settle();  // the song is read beside the window
    QCOMPARE(seeked.size(), 1);
}

void TestMpris::controlsActOnlyWhileThePanelIsOpen() {
    Window w;
    w.load();
    MprisPlayerAdaptor& player = mprisOf(w).player();
    player.Play();
    player.PlayPause();
    player.Pause();
    player.Stop();
    QCOMPARE(w.effects(), QString("|||window"));
    w.click("musicButton");
    w.click("stopMusicButton");
    w.forgetEffects();
    player.Play();
    player.PlayPause();
    player.Stop();
    QCOMPARE(w.effects(), QString("|||window"));
    QCOMPARE(w.window->windowTitle(), QString("Horatell"));
    // Next opens the panel, as the music button does.
    player.Next();
    w.settle();
    QCOMPARE(status(w), QString("Playing"));
    QCOMPARE(title(w), QString("Melodi två"));
}

void TestMpris::endOfSongIsStopped() {
    Window w;
    w.load();
    w.click("musicButton");
    QSignalSpy told(&mprisOf(w), &MprisService::propertiesChanged);
    QSignalSpy open(w.control<MusicPanel>("musicPanel"), &MusicPanel::openChanged);
    w.engines.last.lock()->at = 64;
    w.fire("progressTimer");
    QCOMPARE(changes(told), QStringList{"PlaybackStatus=Stopped"});
    QCOMPARE(open.size(), 1);
    QCOMPARE(open.first().at(0).toBool(), false);
    // Pausing on the very tick the song ends: it has ended.
    w.click("musicButton");
    w.engines.last.lock()->at = 64;
    w.log.clear();
    mprisOf(w).player().Pause();
    QCOMPARE(status(w), QString("Stopped"));
    QVERIFY(!w.control("musicPanel")->isVisible());
}

void TestMpris::raiseAndQuit() {
    Window w;
    w.load();
    w.click("musicButton");
    w.window->hide();
    mprisOf(w).root().Raise();
    QVERIFY(w.window->isVisible());
    w.log.clear();
    mprisOf(w).root().Quit();
    // The answer goes first; the window's exit follows from the event loop.
    QVERIFY(w.window->isVisible());
    QTRY_VERIFY(!w.window->isVisible());
    QCOMPARE(w.log, (Log{"stop 1", "release 1"}));
}

// With no session bus the panel plays as ever; the first opening says in one debug line
// that there are no media controls, and nothing more is said, then or later.
void TestMpris::noSessionBusIsOneDebugLine() {
    QCOMPARE(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), QString("disabled:"));
    QLoggingCategory::setFilterRules("*.debug=true\nqt.*.debug=false");
    Window w;
    w.load();
    messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    w.click("musicButton");
    w.click("stopMusicButton");
    w.click("musicButton");
    mprisOf(w).player().PlayPause();
    w.settle();  // the song is read beside the window
    w.click("stopMusicButton");
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    QVERIFY(!mprisOf(w).isOnBus());
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().startsWith("horatell.desktop: no session bus, no media controls"),
             qPrintable(messages.first()));
    QCOMPARE(w.log, (Log{"create 1", "render 1 Melodi_ett.Mid", "run 1", "stop 1", "create 2",
                         "release 1", "render 2 Melodi_två.Mid", "run 2", "stop 2", "stop 2"}));
}

QTEST_MAIN(TestMpris)
#include "test_mpris.moc"
