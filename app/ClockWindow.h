// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>
#include <array>
#include <memory>
#include <string>

#include "AnalogClock.h"
#include "AutostartEntry.h"
#include "ClockSettings.h"
#include "IntervalTimer.h"
#include "MasterVolume.h"
#include "RandomSource.h"
#include "RegionalTimeText.h"
#include "Sounds.h"
#include "WindowServices.h"

class QAction;
class QMenu;

namespace Ui {
class ClockWindow;
}

// The clock window. It owns the controls of the form and the timers, reacts to clicks,
// ticks and pointer moves, and hands the substance to the parts it composes: the
// analog clock, the sounds, the music player pieces and the master volume.
class ClockWindow : public QWidget {
    Q_OBJECT
public:
    // Settings are read from `settings` and written back there on every change.
    ClockWindow(const WindowServices& services, SettingsStore settings, QWidget* parent = nullptr);
    explicit ClockWindow(const WindowServices& services, QWidget* parent = nullptr);
    ~ClockWindow() override;

    // Fills the tables, centres the window on the primary screen, shows it, takes the
    // keyboard focus and switches the chimes on as the settings say. The clock's first
    // tick follows a second later.
    void start();

protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private slots:
    // Clock
    void tick();
    void updateReadout();
    void runPendingEventsOnFaceMove();
    void sayTheTime();
    void exitProgram();

    // Music
    void playNextSong();
    void restartSong();
    void stopSong();
    void stopMusicAndClosePanel();
    void updateProgress();
    void animateSingleBarMeter();
    void animateMultiBarMeter();

    // Volume
    void stepVolumeDown();
    void stepVolumeUp();

    // Menu and keys
    void openMenuAtFocus();
    void setChimes(bool on);
    void setSpeakTheTime(bool on);
    void setQuietAtNight(bool on);
    void setKeepAbove(bool on);
    void setStartWithSession(bool on);
    void refreshMenu();

private:
    void connectControls();
    void describeControls();
    void addShortcuts();
    void buildMenu();
    QAction* addMenuToggle(const char* name, const QString& text, bool checked,
                           void (ClockWindow::*apply)(bool));
    void applySettings();
    void saveSettings();
    void stackLabelsBeneathPictures();
    void shutDown();
    // Brings the hands to the time of day, shows the same second on the readout, and
    // puts both on the screen now, before a sound holds the interface thread.
    void showTheTimeNow();

    // Starts currentSong_ on a new engine; any failing step ends playback.
    void startSong();
    bool tryToStartSong();
    // Halts the engine, empties the elapsed time, hides the track, restores the caption,
    // switches the music timers off and closes the panel.
    void endPlayback();
    void releaseEngine();
    void moveProgressKnob(std::int16_t elapsedSeconds);
    void switchMusicTimersOff();
    void switchLevelMetersOn();
    void switchLevelMetersOff();
    void clearLevelMeters();

    bool readVolume();
    void placeVolumeHead();

    std::unique_ptr<Ui::ClockWindow> ui_;
    toolkit::IntervalTimer* multiBarTimer_;
    toolkit::IntervalTimer* singleBarTimer_;
    toolkit::IntervalTimer* readoutTimer_;
    toolkit::IntervalTimer* progressTimer_;
    toolkit::IntervalTimer* tickTimer_;

    WindowServices services_;
    std::string programFolder_;
    std::unique_ptr<horatell::clock::AnalogClock> clock_;  // draws on the face
    sound::Sounds sounds_;
    volume::MasterVolume masterVolume_;
    toolkit::SeededRandom random_;
    toolkit::RegionalTimeText regionalTime_;

    std::array<std::string, 7> playlist_;
    std::size_t nextSongIndex_ = 0;
    std::string currentSong_;
    bool playing_ = false;
    // The one engine object; replacing it releases the old one, which falls silent.
    std::shared_ptr<player::MediaEngine> engine_;
    bool shutDown_ = false;

    SettingsStore settingsStore_;
    ClockSettings settings_;
    toolkit::AutostartEntry autostart_;
    QMenu* menu_ = nullptr;
    QAction* startWithSessionAction_ = nullptr;
};
