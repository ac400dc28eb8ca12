// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace horatell::app {

// What the user can change in the clock's menu. The defaults are the clock as it comes:
// chimes on at every hour, the time said over the flag, always on top only if asked.
struct ClockSettings {
    bool chimes = true;
    bool speakTheTime = true;
    bool quietAtNight = false;  // no chimes from 22:00 to 07:00
    bool keepAbove = false;
    bool desktopVoice = false;  // the speaking clock in the desktop's voice (voice=desktop)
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
