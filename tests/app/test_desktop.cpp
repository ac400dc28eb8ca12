// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QAccessible>
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include "WindowFixture.h"

using namespace horatell;
using namespace horatell::app;

using fixture::action;
using fixture::loadActive;
using fixture::Log;
using fixture::Window;

namespace {

// Chime strikes heard for one tick at a time of day.
// A tick at hour:minute on a device that heard nothing yet.
void tickAt(Window& w, int hour, int minute) {
    // Clears what earlier ticks played, so strikes() counts only this tick.
    w.device->forget();
    w.time.set(hour, minute, 0);
    // Fired by hand because load() disables the clock's timers.
    w.fire("tickTimer");
}

// The strikes heard since the last tickAt (they play on the sound thread).
int strikes(const Window& w) {
    // played() hands back a copy taken under the device's lock, so counting while the sound thread
    // appends is sound.
    const fixture::Log played = w.device->played();
    // Sounds play on the sound thread, so callers wait with QTRY_COMPARE until the count is
    // reached.
    return static_cast<int>(std::count(played.begin(), played.end(), "CHIMES.MID"));
}

}  // namespace

class TestDesktop : public QObject {
    Q_OBJECT
private slots:
    void keys_data();
    void keys();
    void tabWalksTheControlsAndSpacePresses();
    void accessibleControls_data();
    void accessibleControls();
    void readoutReadsAsTheTime();
    void menuEntriesChangeTheClock();
    void settingsSurviveARestart();
    void garbageSettingsGiveTheDefaults();
    void autostartEntryIsWrittenAndRemoved();
    void dragOnTheFaceMovesTheWindow();
    void rightClickOpensTheMenu();
};

// Effects read as engine calls | sounds | mixer writes | what is shown. With panelOpen, clicking
// musicButton has already made engine 1 play Melodi_ett, and that setup is forgotten.
void TestDesktop::keys_data() {
    QTest::addColumn<bool>("panelOpen");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("effect");
    // With the panel open the first song plays; the counts follow from there.
    QTest::newRow("Escape") << true << QKeySequence(Qt::Key_Escape) << "stop 1,release 1|||";
    QTest::newRow("Ctrl+Q") << false << QKeySequence(Qt::CTRL | Qt::Key_Q) << "|||";
    QTest::newRow("M") << false << QKeySequence(Qt::Key_M)
                       << "create 1,render 1 Melodi_ett.Mid,run 1||out 548 34|panel,window";
    // X stops the song and closes the panel, and the window stays.
    QTest::newRow("X") << true << QKeySequence(Qt::Key_X) << "stop 1|||window";
    QTest::newRow("S") << false << QKeySequence(Qt::Key_S)
                       << "|S_Kloc_A.QVE,S_12.QVE,S_34.QVE,S_56.QVE||window";
    QTest::newRow("+") << true << QKeySequence(Qt::Key_Plus)
                       << "||out 548 34,out 549 152,out 549 153|panel,window";
    QTest::newRow("- (minus)") << true << QKeySequence(Qt::Key_Minus)
                               << "||out 548 34,out 549 135,out 549 119|panel,window";
    QTest::newRow("+ with the panel closed") << false << QKeySequence(Qt::Key_Plus) << "|||window";
    // Restarting creates engine 2 before engine 1 is released.
    QTest::newRow("R")
        << true << QKeySequence(Qt::Key_R)
        << "create 2,release 1,render 2 Melodi_ett.Mid,run 2|blip.QVE|out 548 34|panel,"
           "window";
    // "." stops the song with a blip and keeps the panel open.
    QTest::newRow(".") << true << QKeySequence(Qt::Key_Period) << "stop 1|blip.QVE||panel,window";
    QTest::newRow("R with the panel closed") << false << QKeySequence(Qt::Key_R) << "|||window";
}

void TestDesktop::keys() {
    QFETCH(bool, panelOpen);
    QFETCH(QKeySequence, key);
    QFETCH(QString, effect);
    Window w;
    loadActive(w);
    // Opens the panel, which starts the first song on engine 1.
    if (panelOpen) w.click("musicButton");
    w.forgetEffects();
    QTest::keySequence(w.window.get(), key);
    // The Ctrl+Q row is judged by visibility alone; its effect column is never compared.
    if (QTest::currentDataTag() == QLatin1String("Ctrl+Q")) {
        QVERIFY(!w.window->isVisible());
        return;
    }
    // Waited for, because songs are read on a worker thread and sounds play on the sound thread.
    QTRY_COMPARE(w.effects(), effect);
}

void TestDesktop::tabWalksTheControlsAndSpacePresses() {
    Window w;
    loadActive(w);
    w.click("musicButton");
    QStringList walked;
    // After the click, focus is on musicButton, so eight Tabs cycle through all eight controls and
    // end back there.
    for (int step = 0; step < 8; ++step) {
        QTest::keyClick(w.window.get(), Qt::Key_Tab);
        walked << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(walked,
             (QStringList{"stopMusicButton", "exitButton", "speakingClockFlag", "restartSongButton",
                          "stopSongButton", "volumeDownButton", "volumeUpButton", "musicButton"}));
    // Back to the restart button, and Space presses it with the click's feedback.
    for (int step = 0; step < 4; ++step) QTest::keyClick(w.window.get(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("restartSongButton"));
    // The focused control wears the focus mark: yellow at its top left pixel.
    QWidget* focused = QApplication::focusWidget();
    // The mask drops the alpha byte, leaving only the colour.
    QCOMPARE(focused->grab().toImage().pixel(0, 0) & 0xFFFFFF, 0xFFFF00u);
    w.forgetEffects();
    QTest::keyClick(focused, Qt::Key_Space);
    QTRY_COMPARE(w.effects(),
                 QString("create 2,release 1,render 2 Melodi_ett.Mid,run 2|blip.QVE|out "
                         "548 34|panel,window"));
    w.forgetEffects();
    // Return works as well as Space. The effect is compared at once with no waiting.
    QTest::keyClick(w.control("stopMusicButton"), Qt::Key_Return);
    QCOMPARE(w.effects(), QString("stop 2|||window"));
}

// An empty effect means the control must offer no press action at all.
void TestDesktop::accessibleControls_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("effect");  // of the press action; empty: it has none
    auto row = [](const char* control, QAccessible::Role role, const char* name,
                  const char* effect = "") {
        QTest::newRow(control) << control << int(role) << name << effect;
    };
    // After the setup click, Melodi_ett is already playing, so pressing musicButton moves on to
    // Melodi_två on engine 2.
    row("musicButton", QAccessible::Button, "Play the next song",
        "create 2,release 1,render 2 Melodi_två.Mid,run 2||out 548 34|panel,window");
    row("stopMusicButton", QAccessible::Button, "Stop the music and close the player",
        "stop 1|||window");
    row("exitButton", QAccessible::Button, "Quit Horatell", "stop 1,release 1|||");
    row("speakingClockFlag", QAccessible::Button, "Say the time",
        "|S_Kloc_A.QVE,S_12.QVE,S_34.QVE,S_56.QVE||panel,window");
    row("restartSongButton", QAccessible::Button, "Play the song again from the start",
        "create 2,release 1,render 2 Melodi_ett.Mid,run 2|blip.QVE|out 548 34|panel,window");
    row("stopSongButton", QAccessible::Button, "Stop the song", "stop 1|blip.QVE||panel,window");
    row("volumeDownButton", QAccessible::Button, "Volume down",
        "||out 548 34,out 549 135,out 549 119|panel,window");
    row("volumeUpButton", QAccessible::Button, "Volume up",
        "||out 548 34,out 549 152,out 549 153|panel,window");
    row("singleBarMeter", QAccessible::Graphic, "Level meter");
    row("multiBarMeter", QAccessible::Graphic, "Level meter");
    row("clockFace", QAccessible::Pane, "Clock face");
    row("songTitle", QAccessible::StaticText, "Melodi ett");
    row("songLength", QAccessible::StaticText, "[01:04]");
}

void TestDesktop::accessibleControls() {
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(QString, effect);
    Window w;
    loadActive(w);
    // Opens the panel, so the panel's controls and the song title and length exist and are filled
    // in.
    w.click("musicButton");
    w.forgetEffects();
    QAccessibleInterface* accessible =
        QAccessible::queryAccessibleInterface(w.control(control.toLatin1().constData()));
    QVERIFY(accessible);
    QCOMPARE(int(accessible->role()), role);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QAccessibleActionInterface* actions = accessible->actionInterface();
    const bool presses =
        actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction());
    // The press action must exist exactly when the row lists an effect.
    QCOMPARE(presses, !effect.isEmpty());
    if (!presses) return;
    actions->doAction(QAccessibleActionInterface::pressAction());
    // Qt's own buttons show the press for a moment before they act.
    QTRY_COMPARE(w.effects(), effect);
}

void TestDesktop::readoutReadsAsTheTime() {
    Window w;
    loadActive(w);
    w.time.set(14, 5, 9);
    // The readout updates only on its timer, so it is fired after the time is set.
    w.fire("readoutTimer");
    QAccessibleInterface* readout =
        QAccessible::queryAccessibleInterface(w.control("digitalReadout"));
    // The accessible name matches the caption word for word, and the time's minutes and seconds
    // appear in it.
    QCOMPARE(readout->text(QAccessible::Name),
             w.control<toolkit::ReadoutLabel>("digitalReadout")->caption());
    QVERIFY(readout->text(QAccessible::Name).contains("05:09"));
}

// At an hour, 1 strike; at quarter past, 2; at quarter to, 4. Quiet at night silences 22:00, 23:00
// and 6:45 but not 7:00 or 21:45.
void TestDesktop::menuEntriesChangeTheClock() {
    Window w;
    loadActive(w);
    tickAt(w, 12, 15);
    QTRY_COMPARE(strikes(w), 2);
    action(w, "chimesAction")->trigger();
    tickAt(w, 12, 15);
    QTRY_COMPARE(strikes(w), 0);
    action(w, "chimesAction")->trigger();
    tickAt(w, 23, 0);
    QTRY_COMPARE(strikes(w), 1);
    action(w, "quietAtNightAction")->trigger();
    tickAt(w, 22, 0);
    QTRY_COMPARE(strikes(w), 0);
    tickAt(w, 23, 0);
    QTRY_COMPARE(strikes(w), 0);
    tickAt(w, 6, 45);
    QTRY_COMPARE(strikes(w), 0);
    tickAt(w, 7, 0);
    QTRY_COMPARE(strikes(w), 1);
    tickAt(w, 21, 45);
    QTRY_COMPARE(strikes(w), 4);

    w.device->forget();
    action(w, "speakTheTimeAction")->trigger();
    // The pointer rests on the flag while S is pressed, so neither the key nor the flag under the
    // pointer can start an announcement.
    w.moveOver("speakingClockFlag");
    QTest::keyClick(w.window.get(), Qt::Key_S);
    // Silence cannot be waited for with QTRY, so a fixed pause stands in for it.
    QTest::qWait(50);  // time enough for an announcement to start, were there one
    QVERIFY(w.device->played().empty());

    QVERIFY(!(w.window->windowFlags() & Qt::WindowStaysOnTopHint));
    action(w, "keepAboveAction")->trigger();
    // The flag is checked on the native window handle after the entry is triggered.
    QVERIFY(w.window->windowHandle()->flags() & Qt::WindowStaysOnTopHint);

    action(w, "quitAction")->trigger();
    QVERIFY(!w.window->isVisible());
}

void TestDesktop::settingsSurviveARestart() {
    Window first;
    loadActive(first);
    action(first, "chimesAction")->trigger();
    action(first, "quietAtNightAction")->trigger();
    action(first, "keepAboveAction")->trigger();
    Window second;
    // Set before load(), which reads the settings file; the first window stays alive meanwhile.
    second.settingsPath = first.settingsPath;
    loadActive(second);
    QVERIFY(!action(second, "chimesAction")->isChecked());
    // This entry was never touched, so it keeps its default of checked.
    QVERIFY(action(second, "speakTheTimeAction")->isChecked());
    QVERIFY(action(second, "quietAtNightAction")->isChecked());
    QVERIFY(action(second, "keepAboveAction")->isChecked());
    QVERIFY(second.window->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    tickAt(second, 12, 15);
    QTest::qWait(50);  // time enough for a strike to reach the device, were there one
    QCOMPARE(strikes(second), 0);
}

void TestDesktop::garbageSettingsGiveTheDefaults() {
    Window w;
    {
        QFile garbage(w.settingsPath);
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        // Values a lenient reading would still find, in a file that does not parse.
        garbage.write("chimes=false\nspeakTheTime=banana\n[ab\n=\n==\x01\xff\xfe");
    }
    loadActive(w);
    // The file says chimes=false, yet chimes are on: an unparsable file gives the defaults for
    // every setting.
    QVERIFY(action(w, "chimesAction")->isChecked());
    QVERIFY(action(w, "speakTheTimeAction")->isChecked());
    QVERIFY(!action(w, "keepAboveAction")->isChecked());
    tickAt(w, 12, 15);
    QTRY_COMPARE(strikes(w), 2);
    // The next change writes a file that reads back.
    action(w, "quietAtNightAction")->trigger();
    // Triggering one entry rewrites the whole file, so it now reads back with chimes still on.
    QVERIFY(SettingsStore(w.settingsPath).load().quietAtNight);
    QVERIFY(SettingsStore(w.settingsPath).load().chimes);
}

void TestDesktop::autostartEntryIsWrittenAndRemoved() {
    QTemporaryDir config;
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    // Redirects the autostart folder into a temporary directory, so the user's own session entries
    // stay untouched.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    const QString entry = config.filePath("autostart/io.github.horatell.Horatell.desktop");
    {
        Window w;
        loadActive(w);
        QVERIFY(!action(w, "startWithSessionAction")->isChecked());
        action(w, "startWithSessionAction")->trigger();
        QVERIFY(QFile::exists(entry));
        // Validation runs only where desktop-file-validate is installed.
        const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
        if (!validator.isEmpty()) {
            QProcess validate;
            validate.start(validator, {entry});
            QVERIFY(validate.waitForFinished());
            // Any output at all, warnings included, counts as a failure.
            QCOMPARE(validate.readAll() + validate.readAllStandardError(), QByteArray());
            QCOMPARE(validate.exitCode(), 0);
        }
    }
    {
        // A later start sees the entry, and switching it off removes it.
        Window w;
        // The first window's scope has ended, so this start reads the entry as it lies on disk.
        loadActive(w);
        QVERIFY(action(w, "startWithSessionAction")->isChecked());
        action(w, "startWithSessionAction")->trigger();
        QVERIFY(!QFile::exists(entry));
    }
    qputenv("XDG_CONFIG_HOME", saved);
}

void TestDesktop::dragOnTheFaceMovesTheWindow() {
    Window w;
    loadActive(w);
    QWidget* face = w.control("clockFace");
    const QPoint before = w.window->pos();
    // A click without movement leaves the window where it is.
    QTest::mouseClick(face, Qt::LeftButton, {}, QPoint(185, 330));
    QCOMPARE(w.window->pos(), before);
    // The pointer travels 15,5 and then 40,20 on the screen; once the window follows
    // it, the same screen point lies elsewhere on the face.
    QTest::mousePress(face, Qt::LeftButton, {}, QPoint(185, 330));
    // The pointer has moved 15,5 from the press. If the window already followed, the face has
    // moved under it by that amount.
    QTest::mouseMove(face, QPoint(200, 335));
    const QPoint followed = w.window->pos() - before;
    // Subtracting what the window followed keeps the target at screen point 225,350, which is
    // 40,20 from the press at 185,330.
    QTest::mouseMove(face, QPoint(225, 350) - followed);
    QTest::mouseRelease(face, Qt::LeftButton, {}, QPoint(225, 350) - followed);
    QCOMPARE(w.window->pos(), before + QPoint(40, 20));
    // A press on a button drags nothing.
    const QPoint moved = w.window->pos();
    // Pressing and moving on a button must leave the window where it was.
    QTest::mousePress(w.control("musicButton"), Qt::LeftButton);
    QTest::mouseMove(w.control("musicButton"), QPoint(30, 20));
    QTest::mouseRelease(w.control("musicButton"), Qt::LeftButton, {}, QPoint(30, 20));
    QCOMPARE(w.window->pos(), moved);
}

void TestDesktop::rightClickOpensTheMenu() {
    Window w;
    loadActive(w);
    auto* menu = w.window->findChild<QMenu*>("clockMenu");
    QVERIFY(!menu->isVisible());
    // Sent straight to the face, as the window system reports a right click there.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(185, 330),
                                 w.control("clockFace")->mapToGlobal(QPoint(185, 330)));
    QApplication::sendEvent(w.control("clockFace"), &rightClick);
    QVERIFY(menu->isVisible());
    menu->hide();
    // Shift+F10, the keyboard's menu key, opens the same menu.
    QTest::keyClick(w.window.get(), Qt::Key_F10, Qt::ShiftModifier);
    QVERIFY(menu->isVisible());
    menu->hide();
}

// These tests show real widgets, so they need a full application rather than a core one.
QTEST_MAIN(TestDesktop)
#include "test_desktop.moc"
