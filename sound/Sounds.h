// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <string>

#include "EventPump.h"
#include "Movable.h"
#include "TimeOfDay.h"
#include "WavePlayer.h"

namespace sound {

// The clock's sounds: the click of the panel buttons, the quarter-hour chimes and the
// speaking clock. Every sound plays to its end before the next step runs.
class Sounds {
public:
    Sounds(WavePlayer& player, const toolkit::TimeOfDay& timeOfDay, toolkit::EventPump& pump);

    void setProgramFolder(const std::string& folder) { programFolder_ = folder; }

    // The click of a button press.
    void playClick();
    // The press feedback: sinks the button by a pixel, clicks, waits 0.2 s with events
    // running, and puts the button back where it stood when the press began.
    void pressButton(toolkit::Movable& button);
    // Waits the given seconds, running pending events all the while, so the window
    // stays alive; correct across midnight.
    void waitRunningEvents(double seconds);

    // Strikes the chime for the quarter the clock shows now, if chimes are on.
    void strikeQuarter();
    void setChimesEnabled(bool enabled) { chimesEnabled_ = enabled; }
    bool chimesEnabled() const { return chimesEnabled_; }
    // With quiet nights on, no chime sounds from 22:00 up to 07:00.
    void setQuietAtNight(bool quiet) { quietAtNight_ = quiet; }

    // Says the time aloud: the opening phrase, then the hour, the minute and the
    // second, each read from the clock just before it is spoken. Nothing when the
    // speaking clock is switched off.
    void sayTheTime();
    void setSpeechEnabled(bool enabled) { speechEnabled_ = enabled; }

    // Once the window has gone: no sound starts any more and a running wait ends at once.
    void silenceForGood() { silenced_ = true; }

    // The recording that says a number 0..59; entries 60..62 are unused and empty.
    const std::string& speechFile(std::size_t number) const { return speechFiles_.at(number); }
    // The last click or speech recording played (chimes leave it alone).
    const std::string& lastSoundPath() const { return lastSoundPath_; }

private:
    void sayNumber(int number);
    void playRemembered(const std::string& path);

    WavePlayer& player_;
    const toolkit::TimeOfDay& timeOfDay_;
    toolkit::EventPump& pump_;
    std::string programFolder_;
    bool chimesEnabled_ = false;
    bool quietAtNight_ = false;
    bool speechEnabled_ = true;
    bool silenced_ = false;
    std::string lastSoundPath_;
    std::array<std::string, 63> speechFiles_;
};

}  // namespace sound
