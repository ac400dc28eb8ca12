// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include "ChimeRules.h"

namespace horatell::app {

// Who says the time: the clock's own recordings, or the desktop's speech.
enum class Voice { Recordings, Desktop };

// What the user can change in the clock's menu and preferences. The defaults are the
// clock as it comes: chimes striking at every quarter, the time said over the flag by the
// recordings at full loudness, always on top only if asked.
struct ClockSettings {
    bool chimes = true;
    bool speakTheTime = true;
    bool quietAtNight = false;  // nothing at the quarters within the quiet hours
    bool keepAbove = false;
    sound::QuarterAction quarters = sound::QuarterAction::Strike;
    // From, until and weekends; on only with quietAtNight.
    sound::QuietHours quietHours;
    Voice voice = Voice::Recordings;
    int clockVolume = 100;  // percent of full scale, for the clock's own sounds

    friend bool operator==(const ClockSettings&, const ClockSettings&) = default;
};

// The settings in the user's configuration folder, ~/.config/horatell/Horatell.conf
// ($XDG_CONFIG_HOME), as an INI file. A missing, unreadable or garbled file reads as the
// defaults (each garbled value alone falls back to its default), and the next change
// writes a fresh file.
class SettingsStore {
public:
    SettingsStore();
    explicit SettingsStore(QString path);

    ClockSettings load() const;
    // False when the file cannot be written (the settings still hold for this run).
    bool save(const ClockSettings& settings) const;
    const QString& path() const { return path_; }

private:
    QString path_;
};

}  // namespace horatell::app
