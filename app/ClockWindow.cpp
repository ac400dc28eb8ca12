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
#include <algorithm>
#include <limits>

#include "Accessibility.h"
#include "EqualizerFrames.h"
#include "FontMapping.h"
#include "Playlist.h"
#include "ProgramFolder.h"
#include "Rounding.h"
#include "TimeValues.h"
#include "WindowDragger.h"
#include "WindowHints.h"
#include "ui_ClockWindow.h"

// Outside any namespace: the resource initialiser is declared where this is called.
static void loadArtwork() {
    Q_INIT_RESOURCE(resources);
}

namespace {

const QString ApplicationTitle = QStringLiteral("Horatell");

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Seconds since midnight of a "HH:MM:SS" text.
double secondsOf(const std::string& timeText) {
    const auto field = [&](std::size_t at) {
        return (timeText[at] - '0') * 10 + (timeText[at + 1] - '0');
    };
    return field(0) * 3600.0 + field(3) * 60.0 + field(6);
}

toolkit::IntervalTimer* namedTimer(const char* name, int intervalMs, bool enabled,
                                   QObject* parent) {
    auto* timer = new toolkit::IntervalTimer(intervalMs, enabled, parent);
    timer->setObjectName(QLatin1String(name));
    return timer;
}

}  // namespace

ClockWindow::ClockWindow(const WindowServices& services, QWidget* parent)
    : ClockWindow(services, SettingsStore(), parent) {}

ClockWindow::ClockWindow(const WindowServices& services, SettingsStore settings, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool),
      ui_(std::make_unique<Ui::ClockWindow>()),
      services_(services),
      sounds_(services.wavePlayer, services.timeOfDay, services.pump),
      masterVolume_(services.ports),
      settingsStore_(std::move(settings)),
      settings_(settingsStore_.load()),
      autostart_(QStringLiteral("io.github.horatell.Horatell.desktop"),
                 QCoreApplication::applicationFilePath()) {
    loadArtwork();
    toolkit::installAccessibility();
    ui_->setupUi(this);
    toolkit::mapLayoutFonts(this);
    setWindowTitle(ApplicationTitle);
    setFixedSize(364, 356);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::black);
    colours.setColor(QPalette::WindowText, QColor(0x00, 0xFF, 0x00));
    setPalette(colours);
    // A frameless tool window is never active without a window manager; tooltips
    // should show all the same.
    setAttribute(Qt::WA_AlwaysShowToolTips);

    clock_ = std::make_unique<horatell::clock::AnalogClock>(services_.timeOfDay, *ui_->clockFace);
    stackLabelsBeneathPictures();
    // The readout paints over the black window of its frame only, not over the frame.
    ui_->digitalReadout->coverOnlyPlainBackground(
        ui_->clockFace->picture().toImage().copy(ui_->digitalReadout->geometry()));

    // The timers count from the moment the window exists, in this order.
    multiBarTimer_ = namedTimer("multiBarTimer", 25, false, this);
    singleBarTimer_ = namedTimer("singleBarTimer", 25, false, this);
    readoutTimer_ = namedTimer("readoutTimer", 1000, true, this);
    progressTimer_ = namedTimer("progressTimer", 1000, false, this);
    tickTimer_ = namedTimer("tickTimer", 1000, true, this);
    connectControls();
    describeControls();
    addShortcuts();
    buildMenu();
    // A drag on the face (not on a control) moves the window.
    new toolkit::WindowDragger(ui_->clockFace);
}

ClockWindow::~ClockWindow() = default;

void ClockWindow::connectControls() {
    using toolkit::IntervalTimer;
    using toolkit::PictureBox;
    connect(multiBarTimer_, &IntervalTimer::tick, this, &ClockWindow::animateMultiBarMeter);
    connect(singleBarTimer_, &IntervalTimer::tick, this, &ClockWindow::animateSingleBarMeter);
    connect(readoutTimer_, &IntervalTimer::tick, this, &ClockWindow::updateReadout);
    connect(progressTimer_, &IntervalTimer::tick, this, &ClockWindow::updateProgress);
    connect(tickTimer_, &IntervalTimer::tick, this, &ClockWindow::tick);

    connect(ui_->clockFace, &PictureBox::mouseMoved, this,
            &ClockWindow::runPendingEventsOnFaceMove);
    connect(ui_->speakingClockFlag, &PictureBox::mouseMoved, this, &ClockWindow::sayTheTime);
    connect(ui_->exitButton, &QAbstractButton::clicked, this, &ClockWindow::exitProgram);
    connect(ui_->stopMusicButton, &QAbstractButton::clicked, this,
            &ClockWindow::stopMusicAndClosePanel);
    connect(ui_->musicButton, &QAbstractButton::clicked, this, &ClockWindow::playNextSong);
    connect(ui_->restartSongButton, &PictureBox::clicked, this, &ClockWindow::restartSong);
    connect(ui_->stopSongButton, &PictureBox::clicked, this, &ClockWindow::stopSong);
    connect(ui_->volumeDownButton, &PictureBox::clicked, this, &ClockWindow::stepVolumeDown);
    connect(ui_->volumeUpButton, &PictureBox::clicked, this, &ClockWindow::stepVolumeUp);

    // The keyboard and screen readers press the picture boxes that act.
    connect(ui_->speakingClockFlag, &PictureBox::activated, this, &ClockWindow::sayTheTime);
    connect(ui_->restartSongButton, &PictureBox::activated, this, &ClockWindow::restartSong);
    connect(ui_->stopSongButton, &PictureBox::activated, this, &ClockWindow::stopSong);
    connect(ui_->volumeDownButton, &PictureBox::activated, this, &ClockWindow::stepVolumeDown);
    connect(ui_->volumeUpButton, &PictureBox::activated, this, &ClockWindow::stepVolumeUp);
}

// What each control is called for screen readers, which key presses it, and the order
// Tab walks them in.
void ClockWindow::describeControls() {
    struct Description {
        QWidget* control;
        const char* name;
        const char* key;  // named in the tooltip; empty when it has none
    };
    const Description acting[] = {
        {ui_->musicButton, "Play the next song", "M"},
        {ui_->stopMusicButton, "Stop the music and close the player", "X"},
        {ui_->exitButton, "Quit Horatell", "Esc"},
        {ui_->speakingClockFlag, "Say the time", "S"},
        {ui_->restartSongButton, "Play the song again from the start", "R"},
        {ui_->stopSongButton, "Stop the song", "."},
        {ui_->volumeDownButton, "Volume down", "\u2212"},
        {ui_->volumeUpButton, "Volume up", "+"},
    };
    QWidget* previous = nullptr;
    for (const Description& description : acting) {
        description.control->setAccessibleName(tr(description.name));
        const QString key = QString::fromUtf8(description.key);
        description.control->setAccessibleDescription(tr("Key: %1").arg(key));
        const QString tip = description.control->toolTip();
        description.control->setToolTip((tip.isEmpty() ? tr(description.name) : tip) +
                                        QStringLiteral(" (%1)").arg(key));
        if (auto* box = qobject_cast<toolkit::PictureBox*>(description.control)) {
            box->setActsAsButton(true);
        }
        if (previous) {
            setTabOrder(previous, description.control);
        }
        previous = description.control;
    }
    const std::pair<QWidget*, const char*> pictures[] = {
        {ui_->clockFace, "Clock face"},        {ui_->musicPanel, "Music player"},
        {ui_->singleBarMeter, "Level meter"},  {ui_->multiBarMeter, "Level meter"},
        {ui_->progressTrack, "Song progress"}, {ui_->progressKnob, "Progress knob"},
        {ui_->volumeScale, "Volume scale"},    {ui_->volumeHead, "Volume level"},
        {ui_->digitalReadout, "Time"},
    };
    for (const auto& [picture, name] : pictures) {
        picture->setAccessibleName(tr(name));
    }
    // The window itself takes the focus when clicked, so the keys work at once.
    setFocusPolicy(Qt::ClickFocus);
}

void ClockWindow::addShortcuts() {
    const auto onKey = [this](const QKeySequence& key, auto&& action) {
        connect(new QShortcut(key, this), &QShortcut::activated, this, action);
    };
    const auto withPanelOpen = [this](void (ClockWindow::*action)()) {
        return [this, action] {
            if (ui_->musicPanel->isVisible()) {
                (this->*action)();
            }
        };
    };
    onKey(QKeySequence(Qt::Key_Escape), &ClockWindow::exitProgram);
    onKey(QKeySequence(Qt::CTRL | Qt::Key_Q), &ClockWindow::exitProgram);
    onKey(QKeySequence(Qt::Key_M), [this] { ui_->musicButton->click(); });
    onKey(QKeySequence(Qt::Key_X), [this] { ui_->stopMusicButton->click(); });
    onKey(QKeySequence(Qt::Key_S), &ClockWindow::sayTheTime);
    onKey(QKeySequence(Qt::Key_Plus), withPanelOpen(&ClockWindow::stepVolumeUp));
    onKey(QKeySequence(Qt::Key_Equal), withPanelOpen(&ClockWindow::stepVolumeUp));
    onKey(QKeySequence(Qt::Key_Minus), withPanelOpen(&ClockWindow::stepVolumeDown));
    onKey(QKeySequence(Qt::Key_R), withPanelOpen(&ClockWindow::restartSong));
    onKey(QKeySequence(Qt::Key_Period), withPanelOpen(&ClockWindow::stopSong));
    onKey(QKeySequence(Qt::SHIFT | Qt::Key_F10), &ClockWindow::openMenuAtFocus);
    onKey(QKeySequence(Qt::Key_Menu), &ClockWindow::openMenuAtFocus);
}

// ---- Menu and settings --------------------------------------------------------------

QAction* ClockWindow::addMenuToggle(const char* name, const QString& text, bool checked,
                                    void (ClockWindow::*apply)(bool)) {
    QAction* action = menu_->addAction(text);
    action->setObjectName(QLatin1String(name));
    action->setCheckable(true);
    action->setChecked(checked);
    connect(action, &QAction::toggled, this, apply);
    return action;
}

void ClockWindow::buildMenu() {
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("clockMenu"));
    addMenuToggle("chimesAction", tr("Chimes"), settings_.chimes, &ClockWindow::setChimes);
    addMenuToggle("speakTheTimeAction", tr("Speak the time over the flag"), settings_.speakTheTime,
                  &ClockWindow::setSpeakTheTime);
    addMenuToggle("quietAtNightAction", tr("Quiet at night, 22:00\u201307:00"),
                  settings_.quietAtNight, &ClockWindow::setQuietAtNight);
    addMenuToggle("keepAboveAction", tr("Keep above other windows"), settings_.keepAbove,
                  &ClockWindow::setKeepAbove);
    startWithSessionAction_ =
        addMenuToggle("startWithSessionAction", tr("Start with the desktop session"),
                      autostart_.exists(), &ClockWindow::setStartWithSession);
    menu_->addSeparator();
    QAction* quit = menu_->addAction(tr("Quit"), this, &ClockWindow::exitProgram);
    quit->setObjectName(QStringLiteral("quitAction"));
    connect(menu_, &QMenu::aboutToShow, this, &ClockWindow::refreshMenu);
}

void ClockWindow::refreshMenu() {
    // The autostart entry may have been added or removed outside the program.
    const QSignalBlocker quiet(startWithSessionAction_);
    startWithSessionAction_->setChecked(autostart_.exists());
}

void ClockWindow::contextMenuEvent(QContextMenuEvent* event) {
    menu_->popup(event->globalPos());
    event->accept();
}

void ClockWindow::openMenuAtFocus() {
    const QWidget* focused = focusWidget();
    const QWidget* anchor = focused && isAncestorOf(focused) ? focused : this;
    menu_->popup(anchor->mapToGlobal(anchor->rect().center()));
}

void ClockWindow::applySettings() {
    sounds_.setChimesEnabled(settings_.chimes);
    sounds_.setSpeechEnabled(settings_.speakTheTime);
    sounds_.setQuietAtNight(settings_.quietAtNight);
}

void ClockWindow::saveSettings() {
    settingsStore_.save(settings_);
}

void ClockWindow::setChimes(bool on) {
    settings_.chimes = on;
    applySettings();
    saveSettings();
}

void ClockWindow::setSpeakTheTime(bool on) {
    settings_.speakTheTime = on;
    applySettings();
    saveSettings();
}

void ClockWindow::setQuietAtNight(bool on) {
    settings_.quietAtNight = on;
    applySettings();
    saveSettings();
}

void ClockWindow::setKeepAbove(bool on) {
    settings_.keepAbove = on;
    // On a shown window the window system changes the stacking in place; changing the
    // widget's flags would hide the window and make it anew.
    if (QWindow* window = windowHandle()) {
        window->setFlag(Qt::WindowStaysOnTopHint, on);
    } else {
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
    }
    saveSettings();
}

void ClockWindow::setStartWithSession(bool on) {
    if (!autostart_.setEnabled(on)) {
        const QSignalBlocker quiet(startWithSessionAction_);
        startWithSessionAction_->setChecked(autostart_.exists());
    }
}

void ClockWindow::stackLabelsBeneathPictures() {
    // Labels lie beneath the picture controls they overlap (the song title overlaps the
    // top rows of the play and stop buttons and of the progress track). Lowered last
    // to first, the labels keep their order among themselves.
    const QList<QLabel*> labels = findChildren<QLabel*>();
    for (auto label = labels.rbegin(); label != labels.rend(); ++label) {
        (*label)->lower();
    }
}

// ---- Window -------------------------------------------------------------------------

void ClockWindow::start() {
    random_.seed(static_cast<float>(services_.timeOfDay.secondsSinceMidnight()));
    programFolder_ = toolkit::withOneTrailingSeparator(services_.applicationFolder);
    sounds_.setProgramFolder(programFolder_);
    for (std::size_t k = 0; k < playlist_.size(); ++k) {
        playlist_[k] = programFolder_ + std::string(player::playlistFileNames[k]);
    }

    if (settings_.keepAbove) {
        setWindowFlag(Qt::WindowStaysOnTopHint);
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->geometry().center() - rect().center());
    }
    toolkit::keepOutOfTaskbar(this);
    show();
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
    applySettings();
    repaint();
}

void ClockWindow::releaseEngine() {
    engine_.reset();
}

void ClockWindow::shutDown() {
    if (shutDown_) {
        return;
    }
    // A handler paused further up the call chain may still go on: it finds the window
    // shut down and starts nothing, and no timer calls in again.
    shutDown_ = true;
    sounds_.silenceForGood();
    for (toolkit::IntervalTimer* timer :
         {multiBarTimer_, singleBarTimer_, readoutTimer_, progressTimer_, tickTimer_}) {
        timer->setEnabled(false);
    }
    endPlayback();
    releaseEngine();
    // A tool window closing does not end the application by itself.
    QCoreApplication::quit();
}

void ClockWindow::closeEvent(QCloseEvent* event) {
    shutDown();
    event->accept();
}

void ClockWindow::exitProgram() {
    shutDown();
    close();
}

void ClockWindow::updateReadout() {
    ui_->digitalReadout->setCaption(
        fromUtf8(regionalTime_.of(services_.timeOfDay.secondsSinceMidnight())));
}

void ClockWindow::runPendingEventsOnFaceMove() {
    services_.pump.pumpOnce();
}

// ---- Clock and sounds ---------------------------------------------------------------

void ClockWindow::showTheTimeNow() {
    clock_->tick();
    const std::string& shown = clock_->state().currentTimeText;
    if (!shown.empty()) {
        ui_->digitalReadout->setCaption(fromUtf8(regionalTime_.of(secondsOf(shown))));
    }
    // Paints what is pending (the hands' and the readout's changed areas), not more.
    QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
}

void ClockWindow::tick() {
    if (shutDown_) {
        return;
    }
    showTheTimeNow();
    sounds_.strikeQuarter();
}

void ClockWindow::sayTheTime() {
    if (shutDown_) {
        return;
    }
    showTheTimeNow();
    sounds_.sayTheTime();
}

// ---- Music --------------------------------------------------------------------------

void ClockWindow::clearLevelMeters() {
    ui_->singleBarMeter->clear();
    ui_->multiBarMeter->clear();
}

void ClockWindow::switchMusicTimersOff() {
    switchLevelMetersOff();
    progressTimer_->setEnabled(false);
}

void ClockWindow::switchLevelMetersOff() {
    singleBarTimer_->setEnabled(false);
    multiBarTimer_->setEnabled(false);
}

void ClockWindow::switchLevelMetersOn() {
    singleBarTimer_->setEnabled(true);
    multiBarTimer_->setEnabled(true);
}

void ClockWindow::playNextSong() {
    clearLevelMeters();
    switchMusicTimersOff();
    ui_->musicPanel->setVisible(true);
    progressTimer_->setEnabled(true);
    currentSong_ = playlist_[nextSongIndex_];
    startSong();
    nextSongIndex_ = (nextSongIndex_ + 1) % playlist_.size();
}

void ClockWindow::startSong() {
    if (shutDown_) {
        return;
    }
    if (!tryToStartSong()) {
        endPlayback();
    }
}

bool ClockWindow::tryToStartSong() {
    std::shared_ptr<player::MediaEngine> engine = services_.engines.create();
    if (!engine) {
        return false;
    }
    // The old engine object goes with its last reference and falls silent.
    engine_ = engine;
    if (!engine_->RenderFile(currentSong_)) {
        return false;
    }
    ui_->songTitle->setCaption(fromUtf8(player::titleFromPath(currentSong_)));
    ui_->songLength->setCaption(fromUtf8(player::durationText(engine_->Duration())));
    if (!readVolume()) {
        return false;
    }
    if (!engine_->Run()) {
        return false;
    }
    playing_ = true;
    progressTimer_->setEnabled(true);
    // The caption names the one song playing, whatever it showed before.
    setWindowTitle(ApplicationTitle + QStringLiteral(" [") + fromUtf8(currentSong_) +
                   QStringLiteral("]"));
    return true;
}

void ClockWindow::endPlayback() {
    if (!engine_) {
        return;
    }
    engine_->Stop();
    ui_->elapsedTime->setCaption(QString());
    ui_->progressTrack->setVisible(false);
    setWindowTitle(ApplicationTitle);
    progressTimer_->setEnabled(false);
    singleBarTimer_->setEnabled(false);
    multiBarTimer_->setEnabled(false);
    ui_->musicPanel->setVisible(false);
}

void ClockWindow::restartSong() {
    clearLevelMeters();
    switchLevelMetersOff();
    sounds_.pressButton(*ui_->restartSongButton);
    startSong();
}

void ClockWindow::stopSong() {
    if (engine_) {
        engine_->Stop();
    }
    switchMusicTimersOff();
    sounds_.pressButton(*ui_->stopSongButton);
    clearLevelMeters();
}

void ClockWindow::stopMusicAndClosePanel() {
    endPlayback();
    switchMusicTimersOff();
}

void ClockWindow::updateProgress() {
    if (!playing_ || !engine_) {
        return;
    }
    const double position = engine_->CurrentPosition();
    if (position >= engine_->Duration()) {
        endPlayback();
        playing_ = false;
        progressTimer_->setEnabled(false);
        return;
    }
    const auto elapsed = static_cast<std::int32_t>(toolkit::roundHalfEven(position));
    const player::TimeValues values = player::splitSeconds(elapsed);
    // The meters join in from the fourth second of each minute on, and stay on.
    if (values.minutes >= 0 && values.seconds > 3) {
        switchLevelMetersOn();
    }
    ui_->elapsedTime->setCaption(fromUtf8(player::timeValuesText(values)));
    // Past about nine hours the knob holds at the last position it can show.
    const std::int64_t shown =
        std::min<std::int64_t>(elapsed, std::numeric_limits<std::int16_t>::max());
    moveProgressKnob(static_cast<std::int16_t>(shown));
}

void ClockWindow::moveProgressKnob(std::int16_t elapsedSeconds) {
    ui_->progressTrack->setVisible(true);
    ui_->progressTrack->clear();
    ui_->progressKnob->clear();
    ui_->progressKnob->setBackColor(QColor(0, 0, 255));
    const double x = elapsedSeconds / engine_->Duration() * ui_->progressTrack->scaleWidth();
    ui_->progressKnob->moveTo(
        static_cast<double>(static_cast<std::int32_t>(toolkit::roundHalfEven(x))), 0);
    services_.pump.pumpOnce();
}

void ClockWindow::animateSingleBarMeter() {
    player::drawSingleBarFrame(*ui_->singleBarMeter, random_);
}

void ClockWindow::animateMultiBarMeter() {
    player::drawMultiBarFrame(*ui_->multiBarMeter, random_);
}

// ---- Volume -------------------------------------------------------------------------

void ClockWindow::placeVolumeHead() {
    ui_->volumeHead->setLeft(masterVolume_.headX());
}

bool ClockWindow::readVolume() {
    const bool read = masterVolume_.readLevels();
    placeVolumeHead();
    return read;
}

void ClockWindow::stepVolumeDown() {
    masterVolume_.stepDown();
    placeVolumeHead();
}

void ClockWindow::stepVolumeUp() {
    masterVolume_.stepUp();
    placeVolumeHead();
}
