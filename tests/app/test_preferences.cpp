// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The settings file and the preferences dialog: every control changes the setting it
// names, the file and the clock at once, and the menu keeps in step.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QSlider>
#include <QTimeEdit>
#include <QtTest>
#include <functional>

#include "PreferencesDialog.h"
#include "WindowFixture.h"

using fixture::action;
using fixture::loadActive;
using fixture::Window;
using sound::QuarterAction;

namespace {

// Triggers the menu action, then looks the dialog up by object name under the main window and
// waits until it is shown; a missing or never-shown dialog ends the whole test run through qFatal,
// so callers never get null.
PreferencesDialog* openPreferences(Window& w) {
    action(w, "preferencesAction")->trigger();
    auto* dialog = w.window->findChild<PreferencesDialog*>("preferencesDialog");
    if (!dialog || !QTest::qWaitForWindowExposed(dialog)) qFatal("no preferences dialog");
    return dialog;
}

// Finds a descendant of the dialog by object name and type; with the default QWidget any widget of
// that name matches, and an absent one is fatal, so the tests can chain calls on the result.
template <class Control = QWidget>
Control* in(QWidget* dialog, const char* name) {
    auto* found = dialog->findChild<Control*>(QLatin1String(name));
    if (!found) qFatal("no control %s", name);
    return found;
}

// WriteOnly truncates any earlier contents; the QFile closes when it goes out of scope, so the
// text is on disk before the caller loads the window or store.
void writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    file.write(text);
}

// One line naming every setting, enums as their integer values, so a failed comparison shows which
// field differs.
QString describe(const ClockSettings& s) {
    return QString(
               "chimes=%1 speak=%2 quiet=%3 above=%4 quarters=%5 %6:%7-%8:%9 weekends=%10 "
               "voice=%11 volume=%12")
        .arg(s.chimes)
        .arg(s.speakTheTime)
        .arg(s.quietAtNight)
        .arg(s.keepAbove)
        .arg(int(s.quarters))
        .arg(s.quietHours.from.hour)
        .arg(s.quietHours.from.minute)
        .arg(s.quietHours.until.hour)
        .arg(s.quietHours.until.minute)
        .arg(s.quietHours.weekends)
        .arg(int(s.voice))
        .arg(s.clockVolume);
}

using Change = std::function<void(ClockSettings&)>;

}  // namespace

// Lets a std::function travel through QVariant, which QTest::addColumn<Change> and QFETCH need.
Q_DECLARE_METATYPE(Change)

class TestPreferences : public QObject {
    Q_OBJECT
private slots:
    void settingsFile_data();
    void settingsFile();
    void savedSettingsReadBack();
    void everyControlChangesItsSetting();
    void menuAndDialogKeepInStep();
    void keyboardWalksTheFormInOrder();
    void escapeClosesOnlyTheDialog();
};

// What a file reads as: the previous version's files unchanged, the new keys, and each
// garbled value falling back to its own default alone.
void TestPreferences::settingsFile_data() {
    // An empty text means no file is written at all, as settingsFile checks before writing.
    QTest::addColumn<QByteArray>("text");
    // Each row's change is applied to a default-constructed ClockSettings to give the expected
    // result.
    QTest::addColumn<Change>("change");  // from the defaults
    QTest::newRow("no file") << QByteArray() << Change([](ClockSettings&) {});
    // The change leaves speakTheTime alone, so this row passes only while its default is already
    // true.
    QTest::newRow("previous version")
        << QByteArray(
               "[General]\nchimes=false\nspeakTheTime=true\nquietAtNight=true\nkeepAbove=true\n")
        << Change([](ClockSettings& s) {
               s.chimes = false;
               s.quietAtNight = true;
               s.keepAbove = true;
           });
    // The hour may come with one digit ("6:05") and the words are read in lower case.
    QTest::newRow("every key")
        << QByteArray(
               "[General]\nquarters=both\nquietFrom=23:30\nquietUntil=6:05\nquietAtWeekends=true\n"
               "voice=desktop\nclockVolume=35\n")
        << Change([](ClockSettings& s) {
               s.quarters = QuarterAction::Both;
               s.quietHours = {{23, 30, 0}, {6, 5, 0}, true};
               s.voice = Voice::Desktop;
               s.clockVolume = 35;
           });
    // "Say" with a capital is accepted as well, and 0 is a valid loudness, not a fallback.
    QTest::newRow("say, silent") << QByteArray("[General]\nquarters=Say\nclockVolume=0\n")
                                 << Change([](ClockSettings& s) {
                                        s.quarters = QuarterAction::Say;
                                        s.clockVolume = 0;
                                    });
    // Out-of-range hours, a volume of 150 and unknown words each keep their own default, while
    // chimes and the well-formed quietUntil beside them are still read.
    QTest::newRow("garbled values alone")
        << QByteArray(
               "[General]\nchimes=false\nquarters=loud\nquietFrom=25:00\nquietUntil=06:30\n"
               "quietAtWeekends=sometimes\nvoice=robot\nclockVolume=150\n")
        << Change([](ClockSettings& s) {
               s.chimes = false;
               s.quietHours.until = {6, 30, 0};
           });
    // An hour with no minutes, minute 60 and a negative volume all fall back; the valid voice line
    // is kept.
    QTest::newRow("more garbled")
        << QByteArray("[General]\nquietFrom=7\nquietUntil=07:60\nclockVolume=-5\nvoice=desktop\n")
        << Change([](ClockSettings& s) { s.voice = Voice::Desktop; });
    // A number with trailing text is rejected whole rather than read as its leading digits.
    QTest::newRow("half a number") << QByteArray("[General]\nclockVolume=50%\nquietFrom=ab:cd\n")
                                   << Change([](ClockSettings&) {});
    // The expected result is all defaults: nothing is kept from a file with broken section headers
    // and control bytes, not even its well-formed-looking lines.
    QTest::newRow("garbled file") << QByteArray(
                                         "chimes=false\nquarters=say\n[ab\n=\n==\x01\xff\xfe")
                                  << Change([](ClockSettings&) {});
}

void TestPreferences::settingsFile() {
    QFETCH(QByteArray, text);
    QFETCH(Change, change);
    QTemporaryDir folder;
    const QString path = folder.filePath("Horatell.conf");
    if (!text.isEmpty()) writeFile(path, text);
    ClockSettings expected;
    change(expected);
    // A fresh store on the temporary path, so nothing cached from another row can leak in.
    const ClockSettings read = SettingsStore(path).load();
    QVERIFY2(read == expected, qPrintable(describe(read) + "\n   not " + describe(expected)));
}

// What is saved reads back, in words a person can edit; the previous version's keys keep
// their true/false.
void TestPreferences::savedSettingsReadBack() {
    QTemporaryDir folder;
    const QString path = folder.filePath("Horatell.conf");
    ClockSettings settings;
    settings.chimes = false;
    settings.keepAbove = true;
    settings.quarters = QuarterAction::Say;
    settings.quietHours = {{21, 15, 0}, {8, 0, 0}, true};
    settings.voice = Voice::Desktop;
    settings.clockVolume = 42;
    QVERIFY(SettingsStore(path).save(settings));
    QVERIFY(SettingsStore(path).load() == settings);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // Substring checks on the raw file: times are written zero-padded ("08:00") although load also
    // accepts "6:05", and the enums are written as lower-case words.
    for (const char* line :
         {"chimes=false", "keepAbove=true", "quarters=say", "quietFrom=21:15", "quietUntil=08:00",
          "quietAtWeekends=true", "voice=desktop", "clockVolume=42"}) {
        QVERIFY2(text.contains(line), line);
    }
}

// Each control, driven as a user drives it, changes its own setting and nothing else, in
// the file and in the clock at once.
void TestPreferences::everyControlChangesItsSetting() {
    // The autostart entry is created under XDG_CONFIG_HOME, so it is pointed at a temporary folder
    // and put back at the end.
    QTemporaryDir config;
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    Window w;
    loadActive(w);
    PreferencesDialog* dialog = openPreferences(w);
    ClockSettings expected;
    // expected accumulates every step's change, so each reload checks that this control changed
    // its own setting and that all earlier ones are still as set.
    const auto step = [&](const char* what, auto&& act, auto&& change) {
        act();
        change(expected);
        const ClockSettings read = SettingsStore(w.settingsPath).load();
        QVERIFY2(read == expected, qPrintable(QString(what) + ": " + describe(read) + "\n   not " +
                                              describe(expected)));
    };
    // Space toggles a check box, the way a keyboard user presses it.
    const auto click = [&](const char* name) {
        return [=] { QTest::keyClick(in(dialog, name), Qt::Key_Space); };
    };
    // Keys go to the named control in the order given.
    const auto keys = [&](const char* name, QList<Qt::Key> pressed) {
        return [=] {
            for (Qt::Key key : pressed) QTest::keyClick(in(dialog, name), key);
        };
    };

    // One Down from the default entry gives Say; a second Down gives Both.
    step("quarters", keys("quartersCombo", {Qt::Key_Down}),
         [](ClockSettings& s) { s.quarters = QuarterAction::Say; });
    // The quarter now says the time, and only that.
    w.device->forget();
    // With quarters set to Say, 12:15 plays four sounds; QTRY waits because the sounds start on
    // another thread.
    w.time.set(12, 15, 0);
    w.fire("tickTimer");
    QTRY_COMPARE(w.device->played().size(), std::size_t{4});
    QCOMPARE(w.device->played().front(), std::string("S_Kloc_A.QVE"));
    step("quarters again", keys("quartersCombo", {Qt::Key_Down}),
         [](ClockSettings& s) { s.quarters = QuarterAction::Both; });
    // Turning chimes off disables the quarters combo and unchecks the matching menu action.
    step("chimes", click("chimesCheck"), [](ClockSettings& s) { s.chimes = false; });
    QVERIFY(!in(dialog, "quartersCombo")->isEnabled());
    QVERIFY(!action(w, "chimesAction")->isChecked());
    step("speak", click("speakTheTimeCheck"), [](ClockSettings& s) { s.speakTheTime = false; });
    step("voice", keys("voiceCombo", {Qt::Key_Down}),
         [](ClockSettings& s) { s.voice = Voice::Desktop; });
    // Two page steps down land on 80, and the device gain follows as 80 / 100 = 0.8.
    step("loudness", keys("clockVolumeSlider", {Qt::Key_PageDown, Qt::Key_PageDown}),
         [](ClockSettings& s) { s.clockVolume = 80; });
    QCOMPARE(w.device->gain(), 0.8f);
    QCOMPARE(in<QLabel>(dialog, "clockVolumeText")->text(), QString("80 %"));
    // Home moves the slider to its minimum, which here is 0, giving a gain of 0.
    step("loudness to none", keys("clockVolumeSlider", {Qt::Key_Home}),
         [](ClockSettings& s) { s.clockVolume = 0; });
    QCOMPARE(w.device->gain(), 0.0f);
    // The time edits stay disabled until quiet hours are switched on.
    QVERIFY(!in(dialog, "quietFromEdit")->isEnabled());
    step("quiet hours", click("quietHoursCheck"), [](ClockSettings& s) { s.quietAtNight = true; });
    QVERIFY(in(dialog, "quietFromEdit")->isEnabled());
    // Typed over, hours then minutes.
    step("from", keys("quietFromEdit", {Qt::Key_Down}), [](ClockSettings& s) {
        // Down steps the section holding the focus, the hours, by one, so this expects the default
        // start to be 22:00 and leaves the minutes as they are.
        s.quietHours.from = {21, 0, 0};
    });
    step("until", keys("quietUntilEdit", {Qt::Key_Up, Qt::Key_Up}), [](ClockSettings& s) {
        // Two Ups on the hours: 07:00 becomes 09:00.
        s.quietHours.until = {9, 0, 0};
    });
    // The menu text repeats the new hours, joined by an en dash.
    QCOMPARE(action(w, "quietAtNightAction")->text(), QString("Quiet at night, 21:00\u201309:00"));
    step("weekends", click("quietAtWeekendsCheck"),
         [](ClockSettings& s) { s.quietHours.weekends = true; });
    step("keep above", click("keepAboveCheck"), [](ClockSettings& s) { s.keepAbove = true; });
    QVERIFY(w.window->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    QVERIFY(action(w, "keepAboveAction")->isChecked());
    // Start with session changes no ClockSettings field, so expected stays as it is; its effect is
    // the desktop file checked next.
    step("start with session", click("startWithSessionCheck"), [](ClockSettings&) {});
    QVERIFY(QFile::exists(config.filePath("autostart/io.github.horatell.Horatell.desktop")));
    QVERIFY(action(w, "startWithSessionAction")->isChecked());
    step("no longer", click("startWithSessionCheck"), [](ClockSettings&) {});
    QVERIFY(!QFile::exists(config.filePath("autostart/io.github.horatell.Horatell.desktop")));

    // The quiet hours now reach 09:00; the chimes, back on, strike and say at 09:00.
    QTest::keyClick(in(dialog, "chimesCheck"), Qt::Key_Space);
    // 08:45 lies within the quiet hours 21:00 to 09:00, so nothing plays; 09:00 is outside them,
    // and the hour chime plays five sounds, chimes first.
    w.device->forget();
    w.time.set(8, 45, 0);
    w.fire("tickTimer");
    // Waits only for the silence check; a sound, if one started, would show within this time.
    QTest::qWait(50);  // time enough for a sound to start, were there one
    QVERIFY(w.device->played().empty());
    w.time.set(9, 0, 0);
    w.fire("tickTimer");
    QTRY_COMPARE(w.device->played().size(), std::size_t{5});
    QCOMPARE(w.device->played().front(), std::string("CHIMES.MID"));
    qputenv("XDG_CONFIG_HOME", saved);
}

void TestPreferences::menuAndDialogKeepInStep() {
    Window w;
    loadActive(w);
    PreferencesDialog* dialog = openPreferences(w);
    for (const auto& [menu, box] : {std::pair{"chimesAction", "chimesCheck"},
                                    std::pair{"speakTheTimeAction", "speakTheTimeCheck"},
                                    std::pair{"quietAtNightAction", "quietHoursCheck"},
                                    std::pair{"keepAboveAction", "keepAboveCheck"}}) {
        // Each menu action must flip its check box in the already open dialog and its own checked
        // state.
        const bool before = in<QCheckBox>(dialog, box)->isChecked();
        action(w, menu)->trigger();
        QVERIFY2(in<QCheckBox>(dialog, box)->isChecked() != before, menu);
        QCOMPARE(action(w, menu)->isChecked(), !before);
    }
    // A window opened later shows the file's settings.
    Window second;
    // The second window reads the same file, so it sees chimes off and quiet hours on, the
    // opposite of the defaults the loop started from.
    second.settingsPath = w.settingsPath;
    loadActive(second);
    PreferencesDialog* again = openPreferences(second);
    QVERIFY(!in<QCheckBox>(again, "chimesCheck")->isChecked());
    QVERIFY(in<QCheckBox>(again, "quietHoursCheck")->isChecked());
}

// Tab walks the form from top to bottom, every row's label names its control, and a
// label's mnemonic moves to its control.
void TestPreferences::keyboardWalksTheFormInOrder() {
    Window w;
    // Quiet hours on, so the time edits are enabled and take part in the tab order.
    writeFile(w.settingsPath, "[General]\nquietAtNight=true\n");
    loadActive(w);
    PreferencesDialog* dialog = openPreferences(w);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    in(dialog, "chimesCheck")->setFocus();
    const char* order[] = {"chimesCheck",    "quartersCombo",         "speakTheTimeCheck",
                           "voiceCombo",     "clockVolumeSlider",     "quietHoursCheck",
                           "quietFromEdit",  "quietUntilEdit",        "quietAtWeekendsCheck",
                           "keepAboveCheck", "startWithSessionCheck", "closeButton",
                           "chimesCheck"};
    // A time edit keeps the focus from its hours to its minutes.
    QStringList walked;
    // The bound of 30 ends the walk if the focus never comes back to chimesCheck.
    while (walked.size() < 30) {
        QWidget* focused = QApplication::focusWidget();
        // A time edit's focus rests on its line edit.
        while (focused && focused->objectName().isEmpty()) focused = focused->parentWidget();
        const QString name = focused ? focused->objectName() : QString();
        // Repeats are collapsed because Tab inside a time edit moves from hours to minutes without
        // leaving the control.
        if (walked.isEmpty() || walked.back() != name) walked << name;
        // The walk ends when the focus wraps around to the first control again.
        if (walked.size() > 1 && name == "chimesCheck") break;
        // Tab goes to the widget that really holds the focus, which may be a child of the named
        // control.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QStringList expected;
    for (const char* name : order) expected << name;
    QCOMPARE(walked, expected);
    for (const char* name :
         {"quartersCombo", "voiceCombo", "clockVolumeSlider", "quietFromEdit", "quietUntilEdit"}) {
        // Every labelled row's label is named after its control plus "Label".
        auto* label = in<QLabel>(dialog, qPrintable(QString(name) + "Label"));
        QCOMPARE(label->buddy(), in(dialog, name));
    }
    // Alt+U is expected to reach the quarters combo and Alt+N the until edit, whose focus may land
    // on an inner child.
    QTest::keyClick(dialog, Qt::Key_U, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), in(dialog, "quartersCombo"));
    QTest::keyClick(dialog, Qt::Key_N, Qt::AltModifier);
    QWidget* until = in(dialog, "quietUntilEdit");
    QVERIFY(QApplication::focusWidget() == until ||
            until->isAncestorOf(QApplication::focusWidget()));
}

// Escape must hide the dialog alone; reopening it from the menu gives back the same dialog object.
void TestPreferences::escapeClosesOnlyTheDialog() {
    Window w;
    loadActive(w);
    PreferencesDialog* dialog = openPreferences(w);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!dialog->isVisible());
    QVERIFY(w.window->isVisible());
    // Open again from the menu.
    QCOMPARE(openPreferences(w), dialog);
    QVERIFY(dialog->isVisible());
}

// QTEST_MAIN creates the application object widgets need, and the moc include supplies the
// Q_OBJECT code for a class declared in a .cpp file.
QTEST_MAIN(TestPreferences)
#include "test_preferences.moc"
