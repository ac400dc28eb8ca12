#include "ClockWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <limits>

#include "EqualizerFrames.h"
#include "FontMapping.h"
#include "Playlist.h"
#include "ProgramFolder.h"
#include "Rounding.h"
#include "TimeValues.h"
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
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool),
      ui_(std::make_unique<Ui::ClockWindow>()),
      services_(services),
      sounds_(services.wavePlayer, services.timeOfDay, services.pump),
      masterVolume_(services.ports) {
    loadArtwork();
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

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->geometry().center() - rect().center());
    }
    toolkit::keepOutOfTaskbar(this);
    show();
    sounds_.setChimesEnabled(true);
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
