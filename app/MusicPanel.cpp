// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "MusicPanel.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>
#include <algorithm>
#include <cmath>
#include <limits>

#include "EqualizerFrames.h"
#include "IntervalTimer.h"
#include "Label.h"
#include "Playlist.h"
#include "Rounding.h"
#include "TimeValues.h"

namespace horatell::app {

namespace {

const QString ApplicationTitle = QStringLiteral("Horatell");

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

toolkit::IntervalTimer* namedTimer(const char* name, int intervalMs, QObject* parent) {
    auto* timer = new toolkit::IntervalTimer(intervalMs, false, parent);
    timer->setObjectName(QLatin1String(name));
    return timer;
}

}  // namespace

MusicPanel::MusicPanel(QWidget* parent) : toolkit::PictureBox(parent) {
    progressTimer_ = namedTimer("progressTimer", 1000, this);
    // One timer for both meters: a frame of each every 25 ms.
    meterTimer_ = namedTimer("meterTimer", 25, this);
    connect(progressTimer_, &toolkit::IntervalTimer::tick, this, &MusicPanel::updateProgress);
    connect(meterTimer_, &toolkit::IntervalTimer::tick, this, &MusicPanel::animateMeters);
}

MusicPanel::~MusicPanel() = default;

template <class Control>
Control* MusicPanel::control(const char* name) const {
    return findChild<Control*>(QLatin1String(name));
}

void MusicPanel::setUp(player::MediaEngineFactory& engines, volume::PortDevice& ports,
                       sound::Sounds& sounds, const std::string& programFolder, float seed) {
    engines_ = &engines;
    masterVolume_ = std::make_unique<volume::MasterVolume>(ports);
    press_ = std::make_unique<sound::PressFeedback>(sounds);
    random_.seed(seed);
    for (std::size_t k = 0; k < playlist_.size(); ++k) {
        playlist_[k] = programFolder + std::string(player::playlistFileNames[k]);
    }

    using toolkit::PictureBox;
    singleBarMeter_ = control<PictureBox>("singleBarMeter");
    multiBarMeter_ = control<PictureBox>("multiBarMeter");
    progressTrack_ = control<PictureBox>("progressTrack");
    progressKnob_ = control<PictureBox>("progressKnob");
    volumeHead_ = control<PictureBox>("volumeHead");
    restartSongButton_ = control<PictureBox>("restartSongButton");
    stopSongButton_ = control<PictureBox>("stopSongButton");
    songTitle_ = control<toolkit::Label>("songTitle");
    songLength_ = control<toolkit::Label>("songLength");
    elapsedTime_ = control<toolkit::Label>("elapsedTime");

    // The keyboard and screen readers press the picture boxes as a click does.
    const auto onPress = [this](PictureBox* button, void (MusicPanel::*action)()) {
        connect(button, &PictureBox::clicked, this, action);
        connect(button, &PictureBox::activated, this, action);
    };
    onPress(restartSongButton_, &MusicPanel::restartSong);
    onPress(stopSongButton_, &MusicPanel::stopSong);
    onPress(control<PictureBox>("volumeDownButton"), &MusicPanel::stepVolumeDown);
    onPress(control<PictureBox>("volumeUpButton"), &MusicPanel::stepVolumeUp);
}

void MusicPanel::setState(PlaybackState state) {
    if (state == PlaybackState::Stopped) {
        ++starts_;  // nothing still being read starts any more
    }
    const bool changed = state != state_;
    state_ = state;
    if (state == PlaybackState::Playing) {
        progressTimer_->setEnabled(true);
    } else {
        switchTimersOff();
    }
    if (changed) {
        emit playbackStateChanged(state);
    }
}

void MusicPanel::setOpen(bool open) {
    setVisible(open);
    if (open != open_) {
        open_ = open;
        emit openChanged(open);
    }
}

void MusicPanel::switchTimersOff() {
    meterTimer_->setEnabled(false);
    progressTimer_->setEnabled(false);
}

void MusicPanel::clearMeters() {
    singleBarMeter_->clear();
    multiBarMeter_->clear();
}

void MusicPanel::playNextSong() {
    if (!engines_) {
        return;
    }
    clearMeters();
    switchTimersOff();
    setOpen(true);
    currentIndex_ = nextSongIndex_;
    currentSong_ = playlist_[currentIndex_];
    nextSongIndex_ = (nextSongIndex_ + 1) % playlist_.size();
    startSong();
}

void MusicPanel::playPreviousSong() {
    // The song after the previous one is the current one, whose successor is next.
    nextSongIndex_ = (currentIndex_ + playlist_.size() - 1) % playlist_.size();
    playNextSong();
}

void MusicPanel::play() {
    if (!open_ || !engines_) {
        return;
    }
    if (state_ == PlaybackState::Paused && engine_) {
        // The engine resumes at the very frame it halted on.
        if (engine_->play()) {
            setState(PlaybackState::Playing);
        } else {
            endPlayback();
        }
    } else if (state_ == PlaybackState::Stopped) {
        clearMeters();
        startSong();
    }
}

void MusicPanel::pause() {
    if (!open_ || state_ != PlaybackState::Playing || !engine_) {
        return;
    }
    // The elapsed time shows where the song halts (or the song has just ended).
    updateProgress();
    if (state_ != PlaybackState::Playing) {
        return;
    }
    engine_->stop();
    clearMeters();
    setState(PlaybackState::Paused);
}

void MusicPanel::playPause() {
    if (state_ == PlaybackState::Playing) {
        pause();
    } else {
        play();
    }
}

void MusicPanel::stop() {
    if (!open_) {
        return;
    }
    haltSong();
    clearMeters();
}

QString MusicPanel::songTitle() const {
    return fromUtf8(player::titleFromPath(currentSong_));
}

QString MusicPanel::songPath() const {
    return fromUtf8(currentSong_);
}

std::int64_t MusicPanel::songLengthUs() const {
    return engine_ ? std::llround(engine_->duration() * 1e6) : 0;
}

std::int64_t MusicPanel::positionUs() const {
    if (!engine_ || state_ == PlaybackState::Stopped) {
        return 0;
    }
    return std::clamp<std::int64_t>(std::llround(engine_->position() * 1e6), 0, songLengthUs());
}

void MusicPanel::startSong() {
    const std::uint64_t start = ++starts_;
    std::shared_ptr<player::MediaEngine> engine = engines_->create();
    if (!engine) {
        endPlayback();
        return;
    }
    // The old engine object goes with its last reference and falls silent.
    engine_.reset();
    readSong(start, std::move(engine), currentSong_);
}

void MusicPanel::readSong(std::uint64_t start, std::shared_ptr<player::MediaEngine> engine,
                          std::string song) {
    // The engine is the worker's alone until the reading is done; the watcher, a child of
    // the panel, brings the result back to the window thread, or goes with the panel.
    auto reading = std::make_shared<QPromise<bool>>();
    auto* watcher = new QFutureWatcher<bool>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [=, this]() mutable {
        watcher->deleteLater();
        const QFuture<bool> future = watcher->future();
        // Handed on, not kept: a dropped reading's engine goes here and now.
        songRead(start, std::move(engine), song, future.resultCount() > 0 && future.result());
    });
    watcher->setFuture(reading->future());
    reading->start();
    QThreadPool::globalInstance()->start([reading, engine, song] {
        reading->addResult(engine->load(song));
        reading->finish();
    });
}

void MusicPanel::songRead(std::uint64_t start, std::shared_ptr<player::MediaEngine> engine,
                          const std::string& song, bool read) {
    if (start != starts_ || !engines_) {
        return;  // a later start, a stop or the exit came first
    }
    engine_ = std::move(engine);
    if (!read || !tryToPlay(song)) {
        endPlayback();
    }
}

bool MusicPanel::tryToPlay(const std::string& song) {
    songTitle_->setCaption(fromUtf8(player::titleFromPath(song)));
    songLength_->setCaption(fromUtf8(player::durationText(engine_->duration())));
    if (!readVolume() || !engine_->play()) {
        return false;
    }
    // The caption names the one song playing, whatever it showed before.
    emit captionChanged(ApplicationTitle + QStringLiteral(" [") + fromUtf8(song) +
                        QStringLiteral("]"));
    emit songStarted();
    setState(PlaybackState::Playing);
    return true;
}

void MusicPanel::endPlayback() {
    if (engine_) {
        engine_->stop();
    }
    elapsedTime_->setCaption(QString());
    progressTrack_->setVisible(false);
    emit captionChanged(ApplicationTitle);
    setState(PlaybackState::Stopped);
    setOpen(false);
}

void MusicPanel::restartSong() {
    // A control on a closed panel is out of reach, whoever presses it.
    if (!isVisible()) {
        return;
    }
    clearMeters();
    meterTimer_->setEnabled(false);
    press_->press(*restartSongButton_, [this] {
        if (engines_) {
            startSong();
        }
    });
}

void MusicPanel::stopSong() {
    if (!isVisible()) {
        return;
    }
    haltSong();
    press_->press(*stopSongButton_, [this] { clearMeters(); });
}

void MusicPanel::haltSong() {
    if (engine_) {
        engine_->stop();
    }
    setState(PlaybackState::Stopped);
}

void MusicPanel::stopMusicAndClose() {
    endPlayback();
}

void MusicPanel::shutDown() {
    // Presses still in their pause run no action any more.
    press_.reset();
    engines_ = nullptr;
    endPlayback();
    engine_.reset();
}

void MusicPanel::updateProgress() {
    if (state_ != PlaybackState::Playing || !engine_) {
        return;
    }
    const double position = engine_->position();
    if (position >= engine_->duration()) {
        endPlayback();
        return;
    }
    const std::int32_t elapsed = player::shownSeconds(position);
    const player::TimeValues values = player::splitSeconds(elapsed);
    // The meters join in from the fourth second of each minute on, and stay on.
    if (values.minutes >= 0 && values.seconds > 3) {
        meterTimer_->setEnabled(true);
    }
    elapsedTime_->setCaption(fromUtf8(player::timeValuesText(values)));
    // Past about nine hours the knob holds at the last position it can show.
    const std::int64_t shown =
        std::min<std::int64_t>(elapsed, std::numeric_limits<std::int16_t>::max());
    moveProgressKnob(static_cast<std::int16_t>(shown));
}

void MusicPanel::moveProgressKnob(std::int16_t elapsedSeconds) {
    progressTrack_->setVisible(true);
    progressTrack_->clear();
    progressKnob_->clear();
    progressKnob_->setBackColor(QColor(0, 0, 255));
    const double x = elapsedSeconds / engine_->duration() * progressTrack_->scaleWidth();
    progressKnob_->moveTo(static_cast<double>(static_cast<std::int32_t>(toolkit::roundHalfEven(x))),
                          0);
}

void MusicPanel::animateMeters() {
    player::drawSingleBarFrame(*singleBarMeter_, random_);
    player::drawMultiBarFrame(*multiBarMeter_, random_);
}

bool MusicPanel::readVolume() {
    const bool read = masterVolume_->readLevels();
    volumeHead_->setLeft(masterVolume_->headX());
    return read;
}

void MusicPanel::stepVolumeDown() {
    if (!isVisible()) {
        return;
    }
    masterVolume_->stepDown();
    volumeHead_->setLeft(masterVolume_->headX());
}

void MusicPanel::stepVolumeUp() {
    if (!isVisible()) {
        return;
    }
    masterVolume_->stepUp();
    volumeHead_->setLeft(masterVolume_->headX());
}

}  // namespace horatell::app
