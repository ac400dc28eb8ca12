// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <optional>

namespace horatell::toolkit {

// The user's autostart entry for the program: a desktop entry in
// $XDG_CONFIG_HOME/autostart (~/.config/autostart) that starts the given executable
// when the desktop session begins.
class AutostartEntry {
public:
    AutostartEntry(QString fileName, QString executable);

    // Where the entry lies: <configuration folder>/autostart/<fileName>.
    QString path() const;
    bool exists() const;
    // Writes or removes the entry; false when the folder or file cannot be written, or
    // when no Exec line can name the executable (a newline in its path).
    bool setEnabled(bool enabled) const;

    // The entry's text for an executable, quoted as freedesktop.org's desktop-entry rules
    // want it; nothing for a path with a newline or another control
    // character, which no desktop entry can carry.
    static std::optional<QString> contentFor(const QString& executable);

private:
    QString fileName_;
    QString executable_;
};

}  // namespace horatell::toolkit
