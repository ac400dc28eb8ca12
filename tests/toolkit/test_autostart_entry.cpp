// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The autostart entry as a GLib-based desktop reads it: the program lies in a folder with
// an awkward name, the entry is written, `gio launch` starts it, and the right program
// must run. A path no entry can carry is refused with a warning.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "AutostartEntry.h"

using namespace horatell;

using toolkit::AutostartEntry;

namespace {

const QString EntryName = QStringLiteral("io.github.horatell.Horatell.desktop");

// Output and status of a command run to its end.
struct Run {
    QByteArray output;
    int status = -1;
};

Run run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(10000)) {
        return {};
    }
    return {process.readAll(), process.exitCode()};
}

}  // namespace

class TestAutostartEntry : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    QByteArray savedConfig_;

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        savedConfig_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", dir_.filePath("config").toUtf8());
    }
    void cleanupTestCase() { qputenv("XDG_CONFIG_HOME", savedConfig_); }

    void gioLaunchStartsTheProgram_data() {
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << "bin";
        QTest::newRow("space") << "my programs";
        QTest::newRow("double quote") << "say \"hi\"";
        QTest::newRow("single quote") << "it's";
        QTest::newRow("backslash") << "back\\slash";
        QTest::newRow("backslash before a letter") << "a\\nb";
        QTest::newRow("dollar") << "$HOME";
        QTest::newRow("backquote") << "`id`";
        QTest::newRow("percent") << "100%";
        QTest::newRow("percent before a field code") << "a%fb%%c";
        QTest::newRow("tab") << "tab\there";
        QTest::newRow("all of them") << "a b \"c\" \\ $d `e` %f 'g' \\\\ & ; # ~ *";
    }

    // The entry names the program in an awkward folder; gio launch runs exactly that file,
    // which writes down its own path.
    void gioLaunchStartsTheProgram() {
        QFETCH(QString, folder);
        const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
        if (gio.isEmpty()) {
            QSKIP("no gio (libglib2.0-bin) to launch the entry with");
        }
        QTemporaryDir place(dir_.filePath(QStringLiteral("place-XXXXXX")));
        QVERIFY(QDir(place.path()).mkpath(folder));
        const QString program = place.filePath(folder + QStringLiteral("/horatell"));
        const QString witness = place.filePath(QStringLiteral("ran"));
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s' \"$0\" > \"$HORATELL_AUTOSTART_WITNESS\"\n");
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        const AutostartEntry entry(EntryName, program);
        QVERIFY(entry.setEnabled(true));
        QVERIFY(entry.exists());

        const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
        if (!validator.isEmpty()) {
            const Run validated = run(validator, {entry.path()});
            QCOMPARE(validated.output, QByteArray());
            QCOMPARE(validated.status, 0);
        }

        qputenv("HORATELL_AUTOSTART_WITNESS", QFile::encodeName(witness));
        const Run launched = run(gio, {QStringLiteral("launch"), entry.path()});
        qunsetenv("HORATELL_AUTOSTART_WITNESS");
        QCOMPARE(launched.output, QByteArray());
        QCOMPARE(launched.status, 0);
        // gio launch returns once the program is started, not when it ends.
        const auto ranAs = [&witness] {
            QFile ran(witness);
            return ran.open(QIODevice::ReadOnly) ? QFile::decodeName(ran.readAll()) : QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(ranAs(), program, 5000);
        QVERIFY(entry.setEnabled(false));
        QVERIFY(!entry.exists());
    }

    // A newline would end the Exec key and let the rest of the folder's name add keys of
    // its own: no entry is written, and a warning says why.
    void pathWithNewlineIsRefused_data() {
        QTest::addColumn<QString>("program");
        QTest::newRow("newline") << "/opt/clock\n/horatell";
        QTest::newRow("newline adding a key") << "/opt/x\nHidden=true\n/horatell";
        QTest::newRow("other control character") << QStringLiteral("/opt/a\x01/horatell");
    }

    void pathWithNewlineIsRefused() {
        QFETCH(QString, program);
        const AutostartEntry entry(EntryName, program);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no autostart entry can start"));
        QVERIFY(!entry.setEnabled(true));
        QVERIFY(!entry.exists());
        QVERIFY(!QFile::exists(entry.path()));
    }
};

QTEST_GUILESS_MAIN(TestAutostartEntry)
#include "test_autostart_entry.moc"
