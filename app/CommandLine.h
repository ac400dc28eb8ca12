// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace horatell::app {

// What the command line asks for. The clock has no options of its own beyond --help and
// --version; Qt's own (-platform, -display, -style, ...) are let through for QApplication.
struct CommandLineOutcome {
    bool runTheClock = true;
    int exitStatus = 0;  // when the clock is not to run
    QString standardOutput;
    QString standardError;
};

// Reads the arguments, the program's name first. Needs no QCoreApplication, so that
// --help and --version answer without a display and before the running clock is asked.
CommandLineOutcome readCommandLine(const QStringList& arguments);

// The help text, the same as the manual page's options, files and environment.
QString commandLineHelp();

// For main(): prints what readCommandLine answered and gives the exit status, or nothing
// when the clock should start.
std::optional<int> answerCommandLine(int argc, char* argv[]);

}  // namespace horatell::app
