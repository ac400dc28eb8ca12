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
#include "RegionalTimeText.h"
#include "SoundQueue.h"
#include "Sounds.h"
#include "WindowServices.h"

class QAction;
class QMenu;

namespace Ui {
class ClockWindow;
}

namespace horatell::app {

class MusicPanel;
class PreferencesDialog;
class MprisService;

// The clock window. It composes the face with its hands, the readout, the sounds, the
// music panel and the menu: it owns the form and the clock's two timers, reacts to
// clicks, ticks, keys and pointer moves over the flag, and hands the substance to those
// parts. Nothing it does waits for a sound or a device.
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
    // Warms the synthesizer when a song is likely: the pointer enters the music button,
    // or the user brings the window to the keyboard.
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    // Clock
    void tick();
    void updateReadout();
    void sayTheTime();
    void exitProgram();
    void raiseWindow();

    // Menu and keys
    void openMenuAtFocus();
    void setChimes(bool on);
    void setSpeakTheTime(bool on);
    void setQuietAtNight(bool on);
    void setKeepAbove(bool on);
    void setStartWithSession(bool on);
    void refreshMenu();
    void openPreferences();
    void changeSettings(const horatell::app::ClockSettings& settings);

private:
    void connectControls();
    void describeControls();
    void addShortcuts();
    void buildMenu();
    QAction* addMenuToggle(const char* name, const QString& text, bool checked,
                           void (ClockWindow::*apply)(bool));
    void applySettings();
    void saveSettings();
    void showSettings();
    void stackLabelsBeneathPictures();
    void shutDown();
    MusicPanel& musicPanel() const;

    std::unique_ptr<Ui::ClockWindow> ui_;
    toolkit::IntervalTimer* readoutTimer_;
    toolkit::IntervalTimer* tickTimer_;

    WindowServices services_;
    std::unique_ptr<horatell::clock::AnalogClock> clock_;  // draws on the face
    sound::SoundQueue soundQueue_;
    sound::Sounds sounds_;
    toolkit::RegionalTimeText regionalTime_;
    bool shutDown_ = false;
    // The activation start() asks for is the program's, not a sign of a song to come.
    bool ownActivationPending_ = false;

    SettingsStore settingsStore_;
    ClockSettings settings_;
    toolkit::AutostartEntry autostart_;
    QMenu* menu_ = nullptr;
    QAction* startWithSessionAction_ = nullptr;
    QAction* chimesAction_ = nullptr;
    QAction* speakTheTimeAction_ = nullptr;
    QAction* quietAtNightAction_ = nullptr;
    QAction* keepAboveAction_ = nullptr;
    PreferencesDialog* preferences_ = nullptr;  // made when first opened
    // The music panel as a media player on the session bus while it is open.
    MprisService* mpris_ = nullptr;
};

}  // namespace horatell::app
