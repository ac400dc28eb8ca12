// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include "CommandLine.h"

using namespace horatell::app;

namespace {

// Section 0 is everything before the first newline, so empty output gives an empty string and the
// "^$" patterns in the table match exactly when nothing was printed.
QString firstLine(const QString& text) {
    return text.section(QLatin1Char('\n'), 0, 0);
}

// The options, paths, environment variables, logging categories and file names a text
// names: what the help and the manual page must agree on, whatever their wording.
QSet<QString> namedThings(const QString& text) {
    // Built once, since the array is static. In order: options with one or two dashes not glued to
    // a word or dash; anything containing a slash, ending before a trailing period, so a
    // sentence-ending path loses its full stop; upper-case names joined by underscores, such as
    // QT_LOGGING_RULES; names starting with the program's name joined by dots or hyphens; and the
    // two sound-font suffixes. For example, "--style=Fusion" yields "--style".
    static const QRegularExpression patterns[] = {
        QRegularExpression(QStringLiteral("(?<![\\w-])--?[a-z][a-z-]*")),
        QRegularExpression(QStringLiteral("[^\\s,;()\"]*/[^\\s,;()\"]*[^\\s,;()\".]")),
        QRegularExpression(QStringLiteral("\\b[A-Z][A-Z0-9]*(?:_[A-Z0-9]+)+\\b")),
        QRegularExpression(QStringLiteral("\\bhoratell(?:[.-][a-z0-9]+)+\\b")),
        QRegularExpression(QStringLiteral("\\.sf[23]\\b")),
    };
    // A set, so a name mentioned many times counts once; only which names appear matters, not how
    // often or in what order.
    QSet<QString> found;
    for (const QRegularExpression& pattern : patterns) {
        for (const QRegularExpressionMatch& match : pattern.globalMatch(text)) {
            found.insert(match.captured());
        }
    }
    return found;
}

// The manual page's sections from OPTIONS on, as a reader sees the words: no requests,
// no font changes, troff's escapes for dashes and quotes undone.
QString manualPageText(const QString& troff) {
    QString text;
    bool inReference = false;
    // Lines before the first .SH are skipped, because inReference starts false.
    for (QString line : troff.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String(".SH"))) {
            // Every section except the four listed counts, including any section that follows SEE
            // ALSO; both quoted and unquoted SEE ALSO headings are excluded.
            inReference =
                line != QLatin1String(".SH NAME") && line != QLatin1String(".SH SYNOPSIS") &&
                line != QLatin1String(".SH DESCRIPTION") &&
                line != QLatin1String(".SH \"SEE ALSO\"") && line != QLatin1String(".SH SEE ALSO");
            continue;
        }
        if (!inReference) continue;
        // Drops an upper-case request such as ".TP" or ".B " but keeps its argument text.
        line.remove(QRegularExpression(QStringLiteral("^\\.[A-Z]+\\s*")));
        line.remove(QRegularExpression(QStringLiteral("\\\\f[BIRP]")));
        // With this, a page's "\-\-help" reads as "--help" and matches the option pattern.
        line.replace(QLatin1String("\\-"), QLatin1String("-"));
        // Turns left, right and plain double-quote escapes into a straight quote, so quoted paths
        // end where the path pattern expects.
        line.replace(QRegularExpression(QStringLiteral("\\\\\\((lq|rq|dq)")), QStringLiteral("\""));
        text += line + QLatin1Char('\n');
    }
    return text;
}

}  // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the arguments after the program path, whether the clock should run, the exit
    // status when it does not, and patterns for the first lines of standard output and standard
    // error.
    void answers_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("runsTheClock");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");  // a pattern for the first line printed
        QTest::addColumn<QString>("err");

        const QString usage = QStringLiteral("^Usage: horatell \\[OPTION\\]\\.\\.\\.$");
        const QString version = QStringLiteral("^horatell \\d+\\.\\d+\\.\\d+$");
        QTest::newRow("nothing") << QStringList() << true << 0 << "^$"
                                 << "^$";
        // Toolkit options and their values are let through untouched, so the clock still runs with
        // nothing printed.
        QTest::newRow("Qt's -platform")
            << QStringList{"-platform", "offscreen"} << true << 0 << "^$"
            << "^$";
        QTest::newRow("Qt's --style=")
            << QStringList{"--style=Fusion", "-reverse"} << true << 0 << "^$"
            << "^$";
        QTest::newRow("--help") << QStringList{"--help"} << false << 0 << usage << "^$";
        QTest::newRow("-h") << QStringList{"-h"} << false << 0 << usage << "^$";
        QTest::newRow("--version") << QStringList{"--version"} << false << 0 << version << "^$";
        QTest::newRow("-v") << QStringList{"-v"} << false << 0 << version << "^$";
        QTest::newRow("unknown long") << QStringList{"--bogus"} << false << 2 << "^$"
                                      << "^horatell: Unknown option 'bogus'\\.$";
        QTest::newRow("unknown short") << QStringList{"-x"} << false << 2 << "^$"
                                       << "^horatell: Unknown option 'x'\\.$";
        // Short options are not split, so "-hv" is one unknown option named "hv".
        QTest::newRow("no bundled shorts") << QStringList{"-hv"} << false << 2 << "^$"
                                           << "^horatell: Unknown option 'hv'\\.$";
        // A mistake anywhere wins: status 2 is returned even though --help comes first.
        QTest::newRow("a mistake beats --help")
            << QStringList{"--help", "--bogus"} << false << 2 << "^$"
            << "^horatell: Unknown option";
        QTest::newRow("an argument") << QStringList{"now"} << false << 2 << "^$"
                                     << "^horatell: unexpected argument 'now'$";
        // A toolkit option that needs a value fails when the value is missing.
        QTest::newRow("Qt's option without its value")
            << QStringList{"-platform"} << false << 2 << "^$"
            << "^horatell: Missing value after '-platform'\\.$";
    }

    void answers() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, runsTheClock);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);

        // Supplies the program path as the first argument, as a real command line has it.
        arguments.prepend(QStringLiteral("/usr/lib/horatell/horatell"));
        const CommandLineOutcome outcome = readCommandLine(arguments);
        QCOMPARE(outcome.runTheClock, runsTheClock);
        // The status is only checked when the clock does not run, since it is not defined
        // otherwise.
        if (!runsTheClock) QCOMPARE(outcome.exitStatus, status);
        QVERIFY2(QRegularExpression(out).match(firstLine(outcome.standardOutput)).hasMatch(),
                 qPrintable(outcome.standardOutput));
        QVERIFY2(QRegularExpression(err).match(firstLine(outcome.standardError)).hasMatch(),
                 qPrintable(outcome.standardError));
        // A mistake shows how to do better, on the error stream only.
        if (status == 2) {
            // Every status-2 row also needs the usage line as the second line of the error stream.
            QCOMPARE(outcome.standardError.section(QLatin1Char('\n'), 1, 1),
                     QStringLiteral("Usage: horatell [OPTION]..."));
        }
    }

    // The help and the manual page name the same options, files, environment variables
    // and logging categories.
    void helpAgreesWithTheManualPage() {
        // HORATELL_SOURCE_DIR must point at the source tree; if it does not, the failure message
        // shows the path tried.
        QFile page(qEnvironmentVariable("HORATELL_SOURCE_DIR") + "/packaging/horatell.1");
        QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.fileName()));
        const QSet<QString> inPage = namedThings(manualPageText(QString::fromUtf8(page.readAll())));
        const QString help = commandLineHelp();
        // Only text from "\nOptions:" on is scanned, so the usage line and description above it
        // are left out. If the marker is missing, indexOf gives -1 and mid(-1) returns the whole
        // help text.
        const QSet<QString> inHelp = namedThings(help.mid(help.indexOf("\nOptions:")));

        // Checks that extraction found anything at all; two empty sets would otherwise agree.
        QVERIFY2(inPage.contains("--help") && inPage.contains("QT_LOGGING_RULES") &&
                     inPage.contains("/usr/share/sounds/sf2/TimGM6mb.sf2"),
                 qPrintable(QStringList(inPage.values()).join(' ')));
        // Both differences are checked, so a name added to only one of the two texts fails with
        // that name in the message.
        QVERIFY2(
            (inHelp - inPage).isEmpty(),
            qPrintable("only in --help: " + QStringList((inHelp - inPage).values()).join(' ')));
        QVERIFY2((inPage - inHelp).isEmpty(),
                 qPrintable("only in the manual page: " +
                            QStringList((inPage - inHelp).values()).join(' ')));
    }
};

// The command-line tests open no window, so a core application is enough.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
