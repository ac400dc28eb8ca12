// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "ChimeRules.h"
#include "SoundQueue.h"
#include "Speaker.h"
#include "TimeOfDay.h"

namespace horatell::sound {

// The clock's sounds: the click of the panel buttons, the quarter-hour chimes and the
// speaking clock. Each is queued on the sound thread and heard in order, back to back;
// nothing here waits for a sound.
class Sounds {
public:
    Sounds(SoundQueue& queue, const toolkit::TimeOfDay& timeOfDay);

    void setProgramFolder(const std::string& folder) { programFolder_ = folder; }

    // The click of a button press.
    void playClick();

    // Sounds the quarter `now` falls on, if chimes are on: one to four strikes, each
    // after the one before has ended, the time said, or both, as the quarter action says.
    // The day of the week comes from the time of day.
    void strikeQuarter(toolkit::ClockTime now);
    void setChimesEnabled(bool enabled) { chimesEnabled_ = enabled; }
    bool chimesEnabled() const { return chimesEnabled_; }
    void setQuarterAction(QuarterAction action) { quarterAction_ = action; }
    // With quiet nights on, nothing sounds at the quarters within the quiet hours
    // (22:00 up to 07:00 unless set otherwise).
    void setQuietAtNight(bool quiet) { quietAtNight_ = quiet; }
    void setQuietHours(const QuietHours& hours) { quietHours_ = hours; }

    // Says the time aloud: the opening phrase, then the hour, the minute and the second,
    // each read from the clock as its recording starts. While the clock speaks, one more
    // announcement may wait behind it; further asks are let go. Nothing when the speaking
    // clock is switched off.
    void sayTheTime();
    void setSpeechEnabled(bool enabled) { speechEnabled_ = enabled; }
    // The voice of the speaking clock: the recordings (the default), or the desktop's
    // speech service saying the time as the user's locale writes it. The desktop voice
    // is made when chosen, so that the service is ready when the time is asked for;
    // where it cannot speak, the recordings say the time.
    void setDesktopVoice(bool desktop);
    // How the desktop voice is made; without one the recordings always speak.
    void setDesktopVoiceMaker(std::function<std::shared_ptr<Speaker>()> make) {
        makeDesktopVoice_ = std::move(make);
    }
    // What the desktop voice says: the time in the locale's short format (hours and
    // minutes in most locales, as people say the time).
    static QString spokenTime(const toolkit::ClockTime& time);

    // Once the window has gone: what waits is dropped, what plays is cut short, and no
    // sound starts any more.
    void silenceForGood();

    // The recording that says a number 0..59; entries 60..62 are unused and empty.
    const std::string& speechFile(std::size_t number) const { return speechFiles_.at(number); }

private:
    void announce();

    SoundQueue& queue_;
    const toolkit::TimeOfDay& timeOfDay_;
    std::string programFolder_;
    bool chimesEnabled_ = false;
    bool quietAtNight_ = false;
    QuietHours quietHours_;
    QuarterAction quarterAction_ = QuarterAction::Strike;
    bool speechEnabled_ = true;
    bool silenced_ = false;
    std::array<std::string, 63> speechFiles_;
    std::function<std::shared_ptr<Speaker>()> makeDesktopVoice_;
    std::shared_ptr<Speaker> desktopVoice_;  // shared with the cues that use it
};

}  // namespace horatell::sound
