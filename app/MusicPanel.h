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
// Besides its own buttons the panel answers a remote control (the media keys through
// MPRIS): play, pause, stop, next and previous act on the panel, which alone drives the
// engine, and it tells what it did through its signals and accessors.
//
// A start reads the song on a worker thread (a large file takes half a second), and the
// window runs on meanwhile; the song's title, length and playback follow once it is read.
// A later start, a stop or the end of playback drops a reading still under way.
class MusicPanel : public toolkit::PictureBox {
    Q_OBJECT
public:
    // Paused: the engine halted where it is, the panel open; Play resumes it there.
    // Stopped with the panel open: Play starts the song again from its beginning.
    enum class PlaybackState { Stopped, Paused, Playing };
    Q_ENUM(PlaybackState)

    explicit MusicPanel(QWidget* parent = nullptr);
    ~MusicPanel() override;

    // Takes the panel's controls, which the form makes after the panel itself, and the
    // outside world; the songs lie in `programFolder` (with its separator).
    void setUp(player::MediaEngineFactory& engines, volume::PortDevice& ports,
               sound::Sounds& sounds, const std::string& programFolder, float seed);

    PlaybackState playbackState() const { return state_; }
    // Whether the panel is open: from the music button until the music ends or is
    // closed, whether or not the window is shown.
    bool isOpen() const { return open_; }
    // The song the panel shows (meaningful while it is open): its place in the
    // playlist (0 to 6), title, file, length and the position played, in microseconds.
    // The position is where Play would go on from: 0 once the song is stopped.
    std::size_t songIndex() const { return currentIndex_; }
    QString songTitle() const;
    QString songPath() const;
    std::int64_t songLengthUs() const;
    std::int64_t positionUs() const;

    // The music button: opens the panel and plays the next song of the playlist.
    void playNextSong();
    // The song before the current one (before the first: the last), as the music button
    // plays the next.
    void playPreviousSong();
    // The red button beside the face: stops the music and closes the panel.
    void stopMusicAndClose();
    // The remote control's Play: a paused song goes on where it halted, a stopped one
    // starts again from its beginning. Pause halts a playing song where it is, with the
    // panel open. PlayPause is Pause while playing and Play otherwise. Stop is the red
    // square's action, at once and without the button's press (no hand is on it: no
    // sinking, no click sound). Each acts only while the panel is open.
    void play();
    void pause();
    void playPause();
    void stop();
    // At exit: the song ends, the engine goes, nothing starts any more.
    void shutDown();

signals:
    // The window's caption: the program's name, with the song's path while it plays.
    void captionChanged(const QString& caption);
    void playbackStateChanged(MusicPanel::PlaybackState state);
    // The panel opened (the music button) or closed (the music ended or was closed).
    void openChanged(bool open);
    // A song started from its beginning: another one, or the same one again.
    void songStarted();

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
    void setOpen(bool open);
    // Halts the engine where it is and marks the song stopped, the panel open.
    void haltSong();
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
    std::size_t currentIndex_ = 0;
    bool open_ = false;
    PlaybackState state_ = PlaybackState::Stopped;
    // Counts the starts and the stops: a song read for an earlier one is dropped.
    std::uint64_t starts_ = 0;
    // The one engine object; replacing it releases the old one, which falls silent.
    std::shared_ptr<player::MediaEngine> engine_;
};

}  // namespace horatell::app
