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

    // The click, with its path kept in LastSoundPath.
    void PlayBlip();
    // Sinks the button by a pixel, clicks, waits 0.2 s with events running, and puts
    // the button back where it stood when the press began.
    void PressButton(toolkit::Movable& button);
    // A busy wait that keeps the window alive; correct across midnight.
    void Sleep(double Seconds);

    // Strikes the chime for the quarter the clock shows now, if chimes are on.
    void ClockBells();

    // Fills the table of number recordings.
    void WFileInit();
    // Says the time aloud: the opening phrase, then the hour, the minute and the
    // second, each read from the clock just before it is spoken.
    void Svensk_MouseMove();

    bool ChimesEnabled = false;
    std::string LastSoundPath;
    std::array<std::string, 63> SpeechFiles;

private:
    void sayNumber(int number);

    WavePlayer& player_;
    const toolkit::TimeOfDay& timeOfDay_;
    toolkit::EventPump& pump_;
    std::string programFolder_;
};

}  // namespace sound
