// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Sounds.h"

#include <cstdio>

#include "ChimeRules.h"
#include "Rounding.h"

namespace sound {

namespace {

constexpr double PressPause = 0.2;
constexpr double SecondsPerDay = 86400;

int field(const std::string& timeText, std::size_t at) {
    return (timeText[at] - '0') * 10 + (timeText[at + 1] - '0');
}

}  // namespace

Sounds::Sounds(WavePlayer& player, const toolkit::TimeOfDay& timeOfDay, toolkit::EventPump& pump)
    : player_(player), timeOfDay_(timeOfDay), pump_(pump) {
    for (int number = 0; number <= 59; ++number) {
        char name[16];
        std::snprintf(name, sizeof name, "S_%02d.QVE", number);
        speechFiles_[static_cast<std::size_t>(number)] = name;
    }
}

void Sounds::playRemembered(const std::string& path) {
    if (silenced_) {
        return;
    }
    lastSoundPath_ = path;
    player_.play(lastSoundPath_);
}

void Sounds::playClick() {
    playRemembered(programFolder_ + "blip.QVE");
}

void Sounds::pressButton(toolkit::Movable& button) {
    const auto left = static_cast<double>(toolkit::roundHalfEven(button.left()));
    const auto top = static_cast<double>(toolkit::roundHalfEven(button.top()));
    button.moveTo(left - 1, top + 1);
    playClick();
    waitRunningEvents(PressPause);
    button.moveTo(left, top);
}

void Sounds::waitRunningEvents(double seconds) {
    double start = timeOfDay_.secondsSinceMidnight();
    while (!silenced_ && timeOfDay_.secondsSinceMidnight() - start < seconds) {
        pump_.pumpOnce();
        if (start > timeOfDay_.secondsSinceMidnight()) {
            start -= SecondsPerDay;
        }
    }
}

void Sounds::strikeQuarter() {
    if (!chimesEnabled_ || silenced_) {
        return;
    }
    const std::string now = timeOfDay_.timeText();
    if (quietAtNight_ && inQuietHours(now)) {
        return;
    }
    const int strikes = chimeStrikes(now);
    for (int strike = 0; strike < strikes && !silenced_; ++strike) {
        player_.play(programFolder_ + "CHIMES.MID");
    }
}

void Sounds::sayNumber(int number) {
    playRemembered(programFolder_ + speechFiles_.at(static_cast<std::size_t>(number)));
}

void Sounds::sayTheTime() {
    if (!speechEnabled_) {
        return;
    }
    pump_.pumpOnce();
    playRemembered(programFolder_ + "S_Kloc_A.QVE");
    sayNumber(field(timeOfDay_.timeText(), 0));
    sayNumber(field(timeOfDay_.timeText(), 3));
    sayNumber(field(timeOfDay_.timeText(), 6));
}

}  // namespace sound
