// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace toolkit {

// The user's autostart entry for the program: a desktop entry in
// $XDG_CONFIG_HOME/autostart (~/.config/autostart) that starts the given executable
// when the desktop session begins.
class AutostartEntry {
public:
    AutostartEntry(QString fileName, QString executable);

    // Where the entry lies: <configuration folder>/autostart/<fileName>.
    QString path() const;
    bool exists() const;
    // Writes or removes the entry; false when the folder or file cannot be written.
    bool setEnabled(bool enabled) const;

    // The entry's text for an executable, quoted as desktop entries want it.
    static QString contentFor(const QString& executable);

private:
    QString fileName_;
    QString executable_;
};

}  // namespace toolkit
