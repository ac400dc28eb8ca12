// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ClockWindow.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QWindow>

#include "Accessibility.h"
#include "FontMapping.h"
#include "MprisService.h"
#include "MusicPanel.h"
#include "PreferencesDialog.h"
#include "ProgramFolder.h"
#include "WindowDragger.h"
#include "WindowHints.h"
#include "ui_ClockWindow.h"

// Outside any namespace: the resource initialiser is declared where this is called.
static void loadArtwork() {
    // Registers the compiled-in resource collection; the constructor calls this before setupUi()
    // builds the form.
    Q_INIT_RESOURCE(resources);
}

namespace horatell::app {

namespace {

const QString ApplicationTitle = QStringLiteral("Horatell");

// Passes the length explicitly, reading the std::string's bytes as UTF-8 from its data and size.
QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Parented to the window, so Qt deletes the timer with it; the object name lets findChild() find
// it.
toolkit::IntervalTimer* namedTimer(const char* name, int intervalMs, bool enabled,
                                   QObject* parent) {
    auto* timer = new toolkit::IntervalTimer(intervalMs, enabled, parent);
    timer->setObjectName(QLatin1String(name));
    return timer;
}

}  // namespace

// Delegates with a store at the default path in the user's configuration folder.
ClockWindow::ClockWindow(const WindowServices& services, QWidget* parent)
    : ClockWindow(services, SettingsStore(), parent) {}

// Members are built in their order of declaration in the class, not this list's: soundQueue_ comes
// before sounds_, which takes it, and settingsStore_ before settings_, which loads from it.
ClockWindow::ClockWindow(const WindowServices& services, SettingsStore settings, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool),
      ui_(std::make_unique<Ui::ClockWindow>()),
      services_(services),
      soundQueue_(services.wavePlayer),
      sounds_(soundQueue_, services.timeOfDay),
      settingsStore_(std::move(settings)),
      settings_(settingsStore_.load()),
      autostart_(QStringLiteral("io.github.horatell.Horatell.desktop"),
                 QCoreApplication::applicationFilePath()) {
    // Resources are registered and accessibility installed before setupUi() makes the first
    // widget.
    loadArtwork();
    toolkit::installAccessibility();
    // The maker is handed over before start() applies the settings that may choose the desktop
    // voice.
    sounds_.setDesktopVoiceMaker(services_.desktopVoice);
    ui_->setupUi(this);
    // Runs after setupUi(), since it goes over the layout's widgets.
    toolkit::mapLayoutFonts(this);
    setWindowTitle(ApplicationTitle);
    setFixedSize(364, 356);
    setAutoFillBackground(true);
    // The palette sets the window background and text colours for the whole form.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::black);
    colours.setColor(QPalette::WindowText, QColor(0x00, 0xFF, 0x00));
    setPalette(colours);
    // A frameless tool window is never active without a window manager; tooltips
    // should show all the same.
    setAttribute(Qt::WA_AlwaysShowToolTips);

    // The clock is made after setupUi(), because it draws on the form's clockFace.
    clock_ = std::make_unique<horatell::clock::AnalogClock>(services_.timeOfDay, *ui_->clockFace);
    stackLabelsBeneathPictures();
    // The readout paints over the black window of its frame only, not over the frame.
    ui_->digitalReadout->coverOnlyPlainBackground(
        ui_->clockFace->picture().toImage().copy(ui_->digitalReadout->geometry()));

    // The timers count from the moment the window exists, in this order.
    readoutTimer_ = namedTimer("readoutTimer", 1000, true, this);
    // Both timers start enabled with a one-second period; connectControls() next wires their tick
    // signals, so it must come after them.
    tickTimer_ = namedTimer("tickTimer", 1000, true, this);
    // buildMenu() comes last, since it reads settings_ and autostart_, which the initialiser list
    // has filled.
    connectControls();
    describeControls();
    addShortcuts();
    buildMenu();
    // A drag on the face (not on a control) moves the window.
    new toolkit::WindowDragger(ui_->clockFace);
}

// Defined here, where Ui::ClockWindow is a complete type, as the unique_ptr's deleter needs.
ClockWindow::~ClockWindow() = default;

// The panel is a widget of the form, so this is valid only once setupUi() has run.
MusicPanel& ClockWindow::musicPanel() const {
    return *ui_->musicPanel;
}

void ClockWindow::connectControls() {
    using toolkit::IntervalTimer;
    using toolkit::PictureBox;
    connect(readoutTimer_, &IntervalTimer::tick, this, &ClockWindow::updateReadout);
    connect(tickTimer_, &IntervalTimer::tick, this, &ClockWindow::tick);

    // The window does not check speakTheTime here; that choice reaches sounds_ through
    // setSpeechEnabled() in applySettings().
    connect(ui_->speakingClockFlag, &PictureBox::mouseMoved, this, &ClockWindow::sayTheTime);
    // The keyboard and screen readers press the flag as a pointer move does.
    connect(ui_->speakingClockFlag, &PictureBox::activated, this, &ClockWindow::sayTheTime);
    connect(ui_->exitButton, &QAbstractButton::clicked, this, &ClockWindow::exitProgram);
    connect(ui_->stopMusicButton, &QAbstractButton::clicked, &musicPanel(),
            &MusicPanel::stopMusicAndClose);
    connect(ui_->musicButton, &QAbstractButton::clicked, &musicPanel(), &MusicPanel::playNextSong);
    connect(&musicPanel(), &MusicPanel::captionChanged, this, &QWidget::setWindowTitle);
    // The window filters its own events and the music button's, which eventFilter() watches for
    // the warm-up.
    ui_->musicButton->installEventFilter(this);
    installEventFilter(this);

    // Parented to the window; its quit and raise requests end in the same slots as the keys and
    // menu.
    mpris_ = new MprisService(musicPanel(), this);
    connect(mpris_, &MprisService::quitRequested, this, &ClockWindow::exitProgram);
    connect(mpris_, &MprisService::raiseRequested, this, &ClockWindow::raiseWindow);
}

// What each control is called for screen readers, which key presses it, and the order
// Tab walks them in.
void ClockWindow::describeControls() {
    // One row per control that acts, named in the tooltip and chained into the Tab order.
    struct Description {
        QWidget* control;
        const char* name;
        const char* key;  // named in the tooltip; empty when it has none
    };
    // The array's order is the Tab order, from the music button through to volume up.
    const Description acting[] = {
        {ui_->musicButton, QT_TR_NOOP("Play the next song"), "M"},
        {ui_->stopMusicButton, QT_TR_NOOP("Stop the music and close the player"), "X"},
        {ui_->exitButton, QT_TR_NOOP("Quit Horatell"), "Esc"},
        {ui_->speakingClockFlag, QT_TR_NOOP("Say the time"), "S"},
        {ui_->restartSongButton, QT_TR_NOOP("Play the song again from the start"), "R"},
        {ui_->stopSongButton, QT_TR_NOOP("Stop the song"), "."},
        {ui_->volumeDownButton, QT_TR_NOOP("Volume down"), "\u2212"},
        {ui_->volumeUpButton, QT_TR_NOOP("Volume up"), "+"},
    };
    // Each control after the first is tabbed to from the one before, so the loop needs the
    // previous control.
    QWidget* previous = nullptr;
    for (const Description& description : acting) {
        description.control->setAccessibleName(tr(description.name));
        const QString key = QString::fromUtf8(description.key);
        description.control->setAccessibleDescription(tr("Key: %1").arg(key));
        // A tooltip set in the form is kept and gets the key appended; with none, the translated
        // name is used, giving for example "Play the next song (M)".
        const QString tip = description.control->toolTip();
        description.control->setToolTip((tip.isEmpty() ? tr(description.name) : tip) +
                                        QStringLiteral(" (%1)").arg(key));
        // qobject_cast gives null for the ordinary buttons, so only picture boxes are marked as
        // acting like buttons.
        if (auto* box = qobject_cast<toolkit::PictureBox*>(description.control)) {
            box->setActsAsButton(true);
        }
        if (previous) {
            setTabOrder(previous, description.control);
        }
        previous = description.control;
    }
    // These controls only show something, so they get a name but no key, tooltip or Tab place.
    const std::pair<QWidget*, const char*> pictures[] = {
        {ui_->clockFace, QT_TR_NOOP("Clock face")},
        {ui_->musicPanel, QT_TR_NOOP("Music player")},
        {ui_->singleBarMeter, QT_TR_NOOP("Level meter")},
        {ui_->multiBarMeter, QT_TR_NOOP("Level meter")},
        {ui_->progressTrack, QT_TR_NOOP("Song progress")},
        {ui_->progressKnob, QT_TR_NOOP("Progress knob")},
        {ui_->volumeScale, QT_TR_NOOP("Volume scale")},
        {ui_->volumeHead, QT_TR_NOOP("Volume level")},
        {ui_->digitalReadout, QT_TR_NOOP("Time")},
    };
    for (const auto& [picture, name] : pictures) {
        picture->setAccessibleName(tr(name));
    }
    // The window itself takes the focus when clicked, so the keys work at once.
    setFocusPolicy(Qt::ClickFocus);
}

void ClockWindow::addShortcuts() {
    // Each QShortcut is parented to the window and fires while the window is active.
    const auto onKey = [this](const QKeySequence& key, auto&& action) {
        connect(new QShortcut(key, this), &QShortcut::activated, this, action);
    };
    // The panel's own keys press its controls, which act only while the panel is open.
    const auto press = [](toolkit::PictureBox* control) {
        // Emits activated as the keyboard would, leaving the control to decide whether the panel
        // is open.
        return [control] { emit control->activated(); };
    };
    onKey(QKeySequence(Qt::Key_Escape), &ClockWindow::exitProgram);
    onKey(QKeySequence(Qt::CTRL | Qt::Key_Q), &ClockWindow::exitProgram);
    // click() goes through clicked, so the key reaches the same MusicPanel slot as a mouse click.
    onKey(QKeySequence(Qt::Key_M), [this] { ui_->musicButton->click(); });
    onKey(QKeySequence(Qt::Key_X), [this] { ui_->stopMusicButton->click(); });
    onKey(QKeySequence(Qt::Key_S), &ClockWindow::sayTheTime);
    onKey(QKeySequence(Qt::Key_Plus), press(ui_->volumeUpButton));
    onKey(QKeySequence(Qt::Key_Equal), press(ui_->volumeUpButton));
    onKey(QKeySequence(Qt::Key_Minus), press(ui_->volumeDownButton));
    onKey(QKeySequence(Qt::Key_R), press(ui_->restartSongButton));
    onKey(QKeySequence(Qt::Key_Period), press(ui_->stopSongButton));
    // Shift+F10 and the Menu key open the menu beside the focused control, for those without a
    // right click.
    onKey(QKeySequence(Qt::SHIFT | Qt::Key_F10), &ClockWindow::openMenuAtFocus);
    onKey(QKeySequence(Qt::Key_Menu), &ClockWindow::openMenuAtFocus);
}

// ---- Menu and settings --------------------------------------------------------------

QAction* ClockWindow::addMenuToggle(const char* name, const QString& text, bool checked,
                                    void (ClockWindow::*apply)(bool)) {
    // The state is set before toggled is connected, so the initial value does not call apply or
    // save the settings.
    QAction* action = menu_->addAction(text);
    action->setObjectName(QLatin1String(name));
    action->setCheckable(true);
    action->setChecked(checked);
    connect(action, &QAction::toggled, this, apply);
    return action;
}

void ClockWindow::buildMenu() {
    // Parented to the window, which deletes it; popup() uses it both for right clicks and keys.
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("clockMenu"));
    chimesAction_ =
        addMenuToggle("chimesAction", tr("Chimes"), settings_.chimes, &ClockWindow::setChimes);
    speakTheTimeAction_ = addMenuToggle("speakTheTimeAction", tr("Speak the time over the flag"),
                                        settings_.speakTheTime, &ClockWindow::setSpeakTheTime);
    // Named with the user's hours in showSettings().
    quietAtNightAction_ = addMenuToggle("quietAtNightAction", QString(), settings_.quietAtNight,
                                        &ClockWindow::setQuietAtNight);
    keepAboveAction_ = addMenuToggle("keepAboveAction", tr("Keep above other windows"),
                                     settings_.keepAbove, &ClockWindow::setKeepAbove);
    // Ticked if the autostart entry exists now, not from the saved settings.
    startWithSessionAction_ =
        addMenuToggle("startWithSessionAction", tr("Start with the desktop session"),
                      autostart_.exists(), &ClockWindow::setStartWithSession);
    QAction* preferences =
        menu_->addAction(tr("Preferences\u2026"), this, &ClockWindow::openPreferences);
    preferences->setObjectName(QStringLiteral("preferencesAction"));
    menu_->addSeparator();
    QAction* quit = menu_->addAction(tr("Quit"), this, &ClockWindow::exitProgram);
    quit->setObjectName(QStringLiteral("quitAction"));
    // Each time the menu is about to show, the toggles are read afresh.
    connect(menu_, &QMenu::aboutToShow, this, &ClockWindow::refreshMenu);
    // Fills the quiet toggle's text, which was left empty above.
    showSettings();
}

void ClockWindow::refreshMenu() {
    // The autostart entry may have been added or removed outside the program.
    showSettings();
}

// The menu's toggles and the preferences, if open, show the settings as they are.
void ClockWindow::showSettings() {
    // The toggles paired with the values they should show; the autostart entry is checked on disk
    // each time.
    const std::pair<QAction*, bool> toggles[] = {
        {chimesAction_, settings_.chimes},
        {speakTheTimeAction_, settings_.speakTheTime},
        {quietAtNightAction_, settings_.quietAtNight},
        {keepAboveAction_, settings_.keepAbove},
        {startWithSessionAction_, autostart_.exists()},
    };
    for (const auto& [action, checked] : toggles) {
        // Without the blocker, setChecked() would emit toggled, run the setter, save the file and
        // call showSettings() again.
        const QSignalBlocker quiet(action);
        action->setChecked(checked);
    }
    // The same two-digit form as the settings file, so 22:00 and 07:00 read "Quiet at night,
    // 22:00–07:00".
    const auto hhmm = [](toolkit::ClockTime time) {
        return QStringLiteral("%1:%2")
            .arg(time.hour, 2, 10, QLatin1Char('0'))
            .arg(time.minute, 2, 10, QLatin1Char('0'));
    };
    quietAtNightAction_->setText(
        tr("Quiet at night, %1\u2013%2")
            .arg(hhmm(settings_.quietHours.from), hhmm(settings_.quietHours.until)));
    // preferences_ is null until the dialog is first opened, so nothing is refreshed before then.
    if (preferences_) {
        preferences_->showValues(settings_, autostart_.exists());
    }
}

void ClockWindow::openPreferences() {
    // The dialog is made once and its signals connected once; later openings reuse it.
    if (!preferences_) {
        preferences_ = new PreferencesDialog(this);
        connect(preferences_, &PreferencesDialog::settingsChanged, this,
                &ClockWindow::changeSettings);
        connect(preferences_, &PreferencesDialog::startWithSessionChanged, this,
                &ClockWindow::setStartWithSession);
    }
    // Refreshed at each opening, since the menu may have changed the settings while the dialog was
    // closed.
    preferences_->showValues(settings_, autostart_.exists());
    preferences_->show();
    preferences_->raise();
    preferences_->activateWindow();
}

// Applied before saving, so the sounds and window change even when the file cannot be written;
// showSettings() then brings the menu and dialog in line.
void ClockWindow::changeSettings(const ClockSettings& settings) {
    settings_ = settings;
    applySettings();
    saveSettings();
    showSettings();
}

void ClockWindow::contextMenuEvent(QContextMenuEvent* event) {
    // popup() does not block; the chosen action's slot runs later.
    menu_->popup(event->globalPos());
    event->accept();
}

void ClockWindow::openMenuAtFocus() {
    const QWidget* focused = focusWidget();
    // Anchored at the focused control when it belongs to this window, otherwise at the window's
    // centre.
    const QWidget* anchor = focused && isAncestorOf(focused) ? focused : this;
    menu_->popup(anchor->mapToGlobal(anchor->rect().center()));
}

void ClockWindow::applySettings() {
    sounds_.setChimesEnabled(settings_.chimes);
    sounds_.setQuarterAction(settings_.quarters);
    sounds_.setSpeechEnabled(settings_.speakTheTime);
    sounds_.setDesktopVoice(settings_.voice == Voice::Desktop);
    sounds_.setQuietAtNight(settings_.quietAtNight);
    sounds_.setQuietHours(settings_.quietHours);
    // The volume 0..100 becomes a gain 0.0..1.0, so 75 gives 0.75.
    services_.wavePlayer->setGain(static_cast<float>(settings_.clockVolume) / 100.0f);
    // On a shown window the window system changes the stacking in place; changing the
    // widget's flags would hide the window and make it anew.
    if (QWindow* window = windowHandle()) {
        // Set only when it differs, so reapplying unchanged settings does not touch the window
        // system.
        if (window->flags().testFlag(Qt::WindowStaysOnTopHint) != settings_.keepAbove) {
            window->setFlag(Qt::WindowStaysOnTopHint, settings_.keepAbove);
        }
    } else {
        // Before the first show there is no native window, and setting the widget's flag costs
        // nothing.
        setWindowFlag(Qt::WindowStaysOnTopHint, settings_.keepAbove);
    }
}

void ClockWindow::saveSettings() {
    // The result is not used: save() logs its own warning, and settings_ keeps the choice for this
    // run.
    settingsStore_.save(settings_);
}

void ClockWindow::setChimes(bool on) {
    // Each setter changes one field of a copy and hands the whole set to changeSettings(), the one
    // path that applies and saves.
    ClockSettings changed = settings_;
    changed.chimes = on;
    changeSettings(changed);
}

void ClockWindow::setSpeakTheTime(bool on) {
    ClockSettings changed = settings_;
    changed.speakTheTime = on;
    changeSettings(changed);
}

void ClockWindow::setQuietAtNight(bool on) {
    ClockSettings changed = settings_;
    changed.quietAtNight = on;
    changeSettings(changed);
}

void ClockWindow::setKeepAbove(bool on) {
    ClockSettings changed = settings_;
    changed.keepAbove = on;
    changeSettings(changed);
}

void ClockWindow::setStartWithSession(bool on) {
    // The autostart entry is not part of the settings file, so it goes straight to autostart_ and
    // is not saved with them.
    autostart_.setEnabled(on);
    // Shows the entry as it is, also when it could not be changed.
    showSettings();
}

void ClockWindow::stackLabelsBeneathPictures() {
    // Labels lie beneath the picture controls they overlap (the song title overlaps the
    // top rows of the play and stop buttons and of the progress track). Lowered last
    // to first, the labels keep their order among themselves.
    const QList<QLabel*> labels = findChildren<QLabel*>();
    // Lowered last to first: each lower() puts a label at the bottom, so the first label ends
    // lowest and their order among themselves stays.
    for (auto label = labels.rbegin(); label != labels.rend(); ++label) {
        (*label)->lower();
    }
}

// ---- Window -------------------------------------------------------------------------

void ClockWindow::start() {
    // With exactly one trailing separator, the sounds and the panel can append file names
    // directly.
    const std::string programFolder =
        toolkit::withOneTrailingSeparator(services_.applicationFolder);
    sounds_.setProgramFolder(programFolder);
    // The panel gets the time of day as seconds since midnight, as a float.
    musicPanel().setUp(services_.engines, services_.ports, sounds_, programFolder,
                       static_cast<float>(services_.timeOfDay.secondsSinceMidnight()));

    // Set on the widget before show(), so the window is made with the flag already there.
    if (settings_.keepAbove) {
        setWindowFlag(Qt::WindowStaysOnTopHint);
    }
    // primaryScreen() can be null with no screen, and the window then keeps its position.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->geometry().center() - rect().center());
    }
    toolkit::keepOutOfTaskbar(this);
    show();
    // Set before activateWindow(), so the activation this causes is not taken in eventFilter() as
    // the user bringing the window forward.
    ownActivationPending_ = true;
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
    // Applied after show(), so the native window exists; its flag already matches keepAbove, so it
    // is left alone.
    applySettings();
    repaint();
}

void ClockWindow::shutDown() {
    // exitProgram() runs this and close() then runs it again through closeEvent(); the flag makes
    // the second call return at once.
    if (shutDown_) {
        return;
    }
    shutDown_ = true;
    // The sounds are silenced and both timers stopped before the panel shuts down, so no tick
    // starts a chime during it.
    sounds_.silenceForGood();
    readoutTimer_->setEnabled(false);
    tickTimer_->setEnabled(false);
    musicPanel().shutDown();
    // A tool window closing does not end the application by itself.
    QCoreApplication::quit();
}

void ClockWindow::closeEvent(QCloseEvent* event) {
    // A close from the window system takes the same shutdown path as the Quit action and the keys.
    shutDown();
    event->accept();
}

bool ClockWindow::eventFilter(QObject* watched, QEvent* event) {
    // Entering the music button counts as a hint that a song may follow.
    const bool pointedAt = watched == ui_->musicButton && event->type() == QEvent::Enter;
    bool broughtForward = false;
    // Only a WindowActivate on the window itself counts; the first one after start() clears the
    // pending flag without warming up.
    if (watched == this && event->type() == QEvent::WindowActivate) {
        broughtForward = !ownActivationPending_;
        ownActivationPending_ = false;
    }
    // After shutdown no warm-up starts, even if events still arrive.
    if ((pointedAt || broughtForward) && !shutDown_) {
        services_.engines.warmUp();
        services_.ports.prepare();
    }
    // Events are only watched, never swallowed.
    return QWidget::eventFilter(watched, event);
}

void ClockWindow::exitProgram() {
    // shutDown() runs first so the sounds stop before the window goes; close() then only hides it.
    shutDown();
    close();
}

void ClockWindow::raiseWindow() {
    // show() first, in case the window was hidden, then raise and activate it.
    show();
    raise();
    activateWindow();
}

void ClockWindow::updateReadout() {
    // Called once a second by readoutTimer_; the text is redrawn from the current time, not
    // counted up.
    ui_->digitalReadout->setCaption(
        fromUtf8(regionalTime_.of(services_.timeOfDay.secondsSinceMidnight())));
}

// ---- Clock and sounds ---------------------------------------------------------------

void ClockWindow::tick() {
    // The hands move first, so the chime goes by the second they now show.
    clock_->tick();
    // The chimes strike for the second the hands now show.
    sounds_.strikeQuarter(clock_->state().current);
}

void ClockWindow::sayTheTime() {
    // Reached from the flag, its key and the S shortcut alike.
    sounds_.sayTheTime();
}

}  // namespace horatell::app
