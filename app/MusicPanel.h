// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "MasterVolume.h"
#include "MediaEngine.h"
#include "PictureBox.h"
#include "PressFeedback.h"
#include "RandomSource.h"

namespace horatell::toolkit {
class IntervalTimer;
class Label;
}  // namespace horatell::toolkit

namespace horatell::app {

// The music player's panel: the playlist, the engine, the song's title, length, elapsed
// time and progress, the two level meters and the master-volume buttons. One playback
// state says what the panel does; the window only forwards the music buttons beside the
// face and shows the caption the panel asks for.
//
// The end of a song is noticed by the once-a-second progress update, which polls the
// engine's position anyway: the engine lives in a module without an event loop, and the
// last second is shown on the same tick that closes the panel.
//
// A start reads the song on a worker thread (a large file takes half a second), and the
// window runs on meanwhile; the song's title, length and playback follow once it is read.
// A later start, a stop or the end of playback drops a reading still under way.
class MusicPanel : public toolkit::PictureBox {
    Q_OBJECT
public:
    enum class PlaybackState { Stopped, Playing };
    Q_ENUM(PlaybackState)

    explicit MusicPanel(QWidget* parent = nullptr);
    ~MusicPanel() override;

    // Takes the panel's controls, which the form makes after the panel itself, and the
    // outside world; the songs lie in `programFolder` (with its separator).
    void setUp(player::MediaEngineFactory& engines, volume::PortDevice& ports,
               sound::Sounds& sounds, const std::string& programFolder, float seed);

    PlaybackState playbackState() const { return state_; }

    // The music button: opens the panel and plays the next song of the playlist.
    void playNextSong();
    // The red button beside the face: stops the music and closes the panel.
    void stopMusicAndClose();
    // At exit: the song ends, the engine goes, nothing starts any more.
    void shutDown();

signals:
    // The window's caption: the program's name, with the song's path while it plays.
    void captionChanged(const QString& caption);
    void playbackStateChanged(MusicPanel::PlaybackState state);

private slots:
    void restartSong();
    void stopSong();
    void stepVolumeUp();
    void stepVolumeDown();
    void updateProgress();
    void animateMeters();

private:
    template <class Control>
    Control* control(const char* name) const;
    void setState(PlaybackState state);
    void startSong();
    // Reads the song into the engine on a worker thread; songRead() goes on from there.
    void readSong(std::uint64_t start, std::shared_ptr<player::MediaEngine> engine,
                  std::string song);
    void songRead(std::uint64_t start, std::shared_ptr<player::MediaEngine> engine,
                  const std::string& song, bool read);
    bool tryToPlay(const std::string& song);
    // Halts the engine, empties the elapsed time, hides the track, restores the caption,
    // switches the timers off and closes the panel.
    void endPlayback();
    void switchTimersOff();
    void clearMeters();
    void moveProgressKnob(std::int16_t elapsedSeconds);
    bool readVolume();

    player::MediaEngineFactory* engines_ = nullptr;
    std::unique_ptr<volume::MasterVolume> masterVolume_;
    std::unique_ptr<sound::PressFeedback> press_;
    toolkit::SeededRandom random_;

    toolkit::IntervalTimer* progressTimer_ = nullptr;
    toolkit::IntervalTimer* meterTimer_ = nullptr;
    toolkit::PictureBox* singleBarMeter_ = nullptr;
    toolkit::PictureBox* multiBarMeter_ = nullptr;
    toolkit::PictureBox* progressTrack_ = nullptr;
    toolkit::PictureBox* progressKnob_ = nullptr;
    toolkit::PictureBox* volumeHead_ = nullptr;
    toolkit::PictureBox* restartSongButton_ = nullptr;
    toolkit::PictureBox* stopSongButton_ = nullptr;
    toolkit::Label* songTitle_ = nullptr;
    toolkit::Label* songLength_ = nullptr;
    toolkit::Label* elapsedTime_ = nullptr;

    std::array<std::string, 7> playlist_;
    std::size_t nextSongIndex_ = 0;
    std::string currentSong_;
    PlaybackState state_ = PlaybackState::Stopped;
    // Counts the starts and the stops: a song read for an earlier one is dropped.
    std::uint64_t starts_ = 0;
    // The one engine object; replacing it releases the old one, which falls silent.
    std::shared_ptr<player::MediaEngine> engine_;
};

}  // namespace horatell::app
