// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Sounds.h"

#include <QLocale>
#include <QTime>
#include <cstdio>

#include "ChimeRules.h"

namespace horatell::sound {

namespace {

// One announcement speaking and one waiting behind it, as a pointer resting on the flag
// would ask for; more would only pile up.
constexpr int MostAnnouncements = 2;

}  // namespace

Sounds::Sounds(SoundQueue& queue, const toolkit::TimeOfDay& timeOfDay)
    : queue_(queue), timeOfDay_(timeOfDay) {
    for (int number = 0; number <= 59; ++number) {
        char name[16];
        std::snprintf(name, sizeof name, "S_%02d.QVE", number);
        speechFiles_[static_cast<std::size_t>(number)] = name;
    }
}

void Sounds::playClick() {
    if (silenced_) {
        return;
    }
    queue_.add({CueKind::Click, {[path = programFolder_ + "blip.QVE"] { return path; }}});
}

void Sounds::strikeQuarter(toolkit::ClockTime now) {
    if (!chimesEnabled_ || silenced_ ||
        (quietAtNight_ && isQuiet(quietHours_, now, timeOfDay_.dayOfWeek()))) {
        return;
    }
    const QuarterSounds sounds = quarterSounds(quarterAction_, now);
    if (sounds.strikes > 0) {
        Cue chime{CueKind::Chime, {}};
        chime.parts.assign(static_cast<std::size_t>(sounds.strikes),
                           [path = programFolder_ + "CHIMES.MID"] { return path; });
        queue_.add(std::move(chime));
    }
    // The quarter's own announcement, whatever the flag's speaking clock is set to.
    if (sounds.announce) {
        announce();
    }
}

void Sounds::sayTheTime() {
    if (!speechEnabled_ || silenced_ || queue_.count(CueKind::Announcement) >= MostAnnouncements) {
        return;
    }
    announce();
}

void Sounds::announce() {
    // The parts run on the sound thread; they read only what does not change meanwhile
    // (the folder and the table are copied in, the time of day is safe to read there).
    const auto number = [this](int (*field)(const toolkit::ClockTime&)) {
        return [field, folder = programFolder_, table = speechFiles_, &time = timeOfDay_] {
            return folder + table.at(static_cast<std::size_t>(field(time.now())));
        };
    };
    Cue announcement{CueKind::Announcement,
                     {[path = programFolder_ + "S_Kloc_A.QVE"] { return path; },
                      number([](const toolkit::ClockTime& t) { return t.hour; }),
                      number([](const toolkit::ClockTime& t) { return t.minute; }),
                      number([](const toolkit::ClockTime& t) { return t.second; })}};
    if (desktopVoice_) {
        // The time is read as the voice starts; the recordings stay behind it.
        announcement.spoken = [voice = desktopVoice_,
                               &time = timeOfDay_](const std::atomic<bool>& cut) {
            return voice->say(spokenTime(time.now()), cut);
        };
    }
    queue_.add(std::move(announcement));
}

void Sounds::setDesktopVoice(bool desktop) {
    if (!desktop) {
        desktopVoice_.reset();
    } else if (!desktopVoice_ && makeDesktopVoice_) {
        desktopVoice_ = makeDesktopVoice_();
    }
}

QString Sounds::spokenTime(const toolkit::ClockTime& time) {
    return QLocale().toString(QTime(time.hour, time.minute, time.second), QLocale::ShortFormat);
}

void Sounds::silenceForGood() {
    silenced_ = true;
    queue_.dropAll();
}

}  // namespace horatell::sound
