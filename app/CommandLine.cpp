// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine.h"

#include <QCommandLineParser>
#include <cstdio>

namespace horatell::app {

namespace {

// Printed under this name, not argv[0]: the launcher starts the program by the full path
// of its private folder, which is not what the user typed.
const QString kName = QStringLiteral("horatell");

// Shared by the help text and every mistake message.
const char* const kUsage = "Usage: horatell [OPTION]...\n";

// Kept in step with packaging/horatell.1 (a test compares their options, files and
// environment).
const char* const kHelp =
    "Show a desk clock with quarter-hour chimes, a speaking clock and a music player.\n"
    "A second start brings the running clock to the front and ends.\n"
    "\n"
    "Options:\n"
    "  -h, --help        print this help and exit\n"
    "  -v, --version     print the version and exit\n"
    "  Qt's own options, such as -platform NAME and -display DISPLAY, go to Qt.\n"
    "\n"
    "Files:\n"
    "  ~/.config/horatell/Horatell.conf\n"
    "      the settings chosen in the clock's menu\n"
    "  ~/.config/autostart/io.github.horatell.Horatell.desktop\n"
    "      there while \"Start with the desktop session\" is ticked\n"
    "  <prefix>/lib/horatell/horatell-synth.so\n"
    "      the music module, beside the program, loaded at the first song\n"
    "  the soundfont for the songs, the first found of:\n"
    "      a .sf2 or .sf3 file beside the program (the first by name),\n"
    "      /usr/share/sounds/sf2/default-GM.sf2,\n"
    "      /usr/share/sounds/sf2/TimGM6mb.sf2\n"
    "  $XDG_RUNTIME_DIR/horatell.lock, $XDG_RUNTIME_DIR/horatell.socket\n"
    "      held by the running clock\n"
    "  The program's folder is /usr/lib/horatell when installed by the package.\n"
    "\n"
    "Environment:\n"
    "  QT_LOGGING_RULES\n"
    "      \"horatell.debug=true;horatell.*.debug=true\" logs each fallback the clock\n"
    "      takes quietly, in the categories horatell, horatell.sound,\n"
    "      horatell.player, horatell.volume and horatell.desktop\n"
    "  XDG_CONFIG_HOME\n"
    "      the folder in place of ~/.config\n"
    "  XDG_RUNTIME_DIR\n"
    "      the folder of the lock and the socket\n"
    "  QT_QPA_PLATFORM, QT_SCALE_FACTOR, QT_XCB_NO_MITSHM\n"
    "      Qt's platform, scale and X11 image path; the clock sets\n"
    "      QT_XCB_NO_MITSHM=1 unless it is set\n"
    "\n"
    "Exit status: 0, or 2 for a mistake on the command line.\n";

// Qt's own options, which QApplication reads after us: those that take a value and those
// that do not. Hidden from the help, which names the two that matter.
const char* const kQtOptionsWithValue[] = {"platform",        "platformpluginpath",
                                           "platformtheme",   "plugin",
                                           "qwindowgeometry", "geometry",
                                           "qwindowtitle",    "title",
                                           "qwindowicon",     "icon",
                                           "display",         "name",
                                           "style",           "stylesheet",
                                           "session",         "qmljsdebugger"};
// Qt's options that take no value, registered so parse() does not reject them.
const char* const kQtFlags[] = {"reverse", "nograb",      "dograb",
                                "sync",    "widgetcount", "testability"};

// Takes the option by value and returns the flagged copy, so it can wrap a temporary.
QCommandLineOption hidden(QCommandLineOption option) {
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    return option;
}

// Exit status 2, nothing on standard output, and on standard error the program's name, the error,
// the usage line and a pointer to --help.
CommandLineOutcome mistake(const QString& what) {
    return {false, 2, QString(),
            kName + QStringLiteral(": ") + what + QLatin1Char('\n') + QLatin1String(kUsage) +
                QStringLiteral("Try 'horatell --help' for more information.\n")};
}

}  // namespace

QString commandLineHelp() {
    // The usage line comes first, then the description, options, files, environment and exit
    // status.
    return QLatin1String(kUsage) + QLatin1String(kHelp);
}

CommandLineOutcome readCommandLine(const QStringList& arguments) {
    // The options are parsed only to recognise them; QApplication reads Qt's own later from the
    // same arguments.
    QCommandLineParser parser;
    // Qt's options are single-dash words (-platform); short options are never bundled.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Each option takes both a short and a long name.
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    // Those taking a value consume the next argument, so in "-platform xcb" the "xcb" is not seen
    // as a stray positional argument.
    for (const char* name : kQtOptionsWithValue) {
        parser.addOption(
            hidden(QCommandLineOption(QLatin1String(name), QString(), QStringLiteral("value"))));
    }
    for (const char* name : kQtFlags) {
        parser.addOption(hidden(QCommandLineOption(QLatin1String(name))));
    }

    // Fails on an unknown option or a missing value, for example "--colour" or "-platform" at the
    // end.
    if (!parser.parse(arguments)) {
        return mistake(parser.errorText());
    }
    // Only the first stray argument is named, even when there are several.
    if (!parser.positionalArguments().isEmpty()) {
        return mistake(QStringLiteral("unexpected argument '%1'")
                           .arg(parser.positionalArguments().constFirst()));
    }
    // Help is checked before version, so with both given only the help prints.
    if (parser.isSet(help)) {
        return {false, 0, commandLineHelp(), QString()};
    }
    if (parser.isSet(version)) {
        // HORATELL_VERSION is a string literal joined to the text at compile time.
        return {false, 0,
                kName + QStringLiteral(" " HORATELL_VERSION "\n"
                                       "Copyright 2026 Horatell developers\n"
                                       "Licence GPL-3.0-or-later: you may share and change it "
                                       "under its terms.\n"
                                       "It comes with no warranty.\n"),
                QString()};
    }
    // A default-made outcome; answerCommandLine() lets the clock run only when its runTheClock is
    // true.
    return {};
}

std::optional<int> answerCommandLine(int argc, char* argv[]) {
    QStringList arguments;
    // argv[0] is included because QCommandLineParser::parse() takes the first argument as the
    // program's name and skips it.
    for (int i = 0; i < argc; ++i) {
        // Decoded with the local 8-bit encoding, as the shell passes arguments.
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    const CommandLineOutcome outcome = readCommandLine(arguments);
    // nullopt tells the caller to go on and start the clock.
    if (outcome.runTheClock) {
        return std::nullopt;
    }
    // Both streams are written; the one with nothing to say gets an empty string, which prints
    // nothing.
    std::fputs(outcome.standardOutput.toLocal8Bit().constData(), stdout);
    std::fputs(outcome.standardError.toLocal8Bit().constData(), stderr);
    // 0 after help or version, 2 after a mistake; the caller exits with it.
    return outcome.exitStatus;
}

}  // namespace horatell::app
