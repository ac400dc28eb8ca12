// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's engines come from the synthesizer module, opened at the first song: the
// real module plays a song made here, and a missing, odd or broken module refuses songs,
// with one warning, without hanging or crashing the clock.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <chrono>
#include <fstream>
#include <future>
#include <thread>
#include <vector>

#include "OddFiles.h"
#include "SynthModule.h"

using namespace horatell;

namespace {

const char* const kSmallFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// One track at 480 ticks a beat and 120 beats a minute: a note for one second.
std::vector<char> oneSecondSong() {
    std::vector<char> song{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 480 >> 8, char(480 & 0xff)};
    const std::vector<char> events{0,  char(0x90), 60, 100,        char(0x87), 0x40, char(0x80),
                                   60, 0,          0,  char(0xff), 0x2f,       0};
    song.insert(song.end(), {'M', 'T', 'r', 'k', 0, 0, 0, char(events.size())});
    song.insert(song.end(), events.begin(), events.end());
    return song;
}

}  // namespace

class TestSynthModule : public QObject {
    Q_OBJECT

private slots:
    void playsASongThroughTheModule() {
        if (!QFile::exists(kSmallFont)) {
            QSKIP("the small General MIDI soundfont is not installed");
        }
        const QString module =
            qEnvironmentVariable("HORATELL_BIN_DIR") + "/" + HORATELL_SYNTH_MODULE_NAME;
        QVERIFY2(QFile::exists(module), qPrintable(module));
        QTemporaryDir programFolder;
        QVERIFY(QFile::link(module, programFolder.filePath(HORATELL_SYNTH_MODULE_NAME)));
        QVERIFY(QFile::link(kSmallFont, programFolder.filePath("TimGM6mb.sf2")));
        const std::string song = programFolder.filePath("song.mid").toStdString();
        const auto bytes = oneSecondSong();
        std::ofstream(song, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));

        player::SynthModuleEngineFactory factory(programFolder.path().toStdString(),
                                                 HORATELL_SYNTH_MODULE_NAME);
        QVERIFY(!factory.moduleLoaded());
        auto engine = factory.create();
        QVERIFY(factory.moduleLoaded());
        QVERIFY(engine);
        QVERIFY(engine->load(song));
        QCOMPARE(engine->duration(), 1.0);
        QVERIFY(engine->play());
        QTRY_VERIFY_WITH_TIMEOUT(engine->position() > 0.2, 3000);
        engine.reset();

        // A later song comes from the same module.
        auto next = factory.create();
        QVERIFY(next);
        QVERIFY(next->load(song));
        QCOMPARE(next->duration(), 1.0);
    }

    void refusesSongsWithoutAWorkingModule_data() {
        oddfiles::addRows();
        QTest::newRow("missing") << "missing";
        QTest::newRow("not a library") << "text";
    }

    void refusesSongsWithoutAWorkingModule() {
        QFETCH(QString, kind);
        QTemporaryDir programFolder;
        const std::string path = programFolder.filePath(HORATELL_SYNTH_MODULE_NAME).toStdString();
        const oddfiles::OddFile odd(kind, path);
        if (kind == "device") {
            // A device stands elsewhere: the module's name leads to it.
            QVERIFY(QFile::link(QString::fromStdString(odd.path()), QString::fromStdString(path)));
        } else if (kind == "text") {
            std::ofstream(path) << "not a shared library\n";
        }
        player::SynthModuleEngineFactory factory(programFolder.path().toStdString(),
                                                 HORATELL_SYNTH_MODULE_NAME);
        // A broken installation says so, once: the first song brings one warning.
        QTest::failOnWarning(QRegularExpression("synthesizer module"));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("synthesizer module.*songs are refused"));
        auto created = std::async(std::launch::async, [&] { return factory.create(); });
        QVERIFY(odd.endedAtOnce(created));
        QVERIFY(!created.get());
        QVERIFY(!factory.moduleLoaded());
        // Asked again, it still refuses, without another try.
        QVERIFY(!factory.create());
    }
};

QTEST_GUILESS_MAIN(TestSynthModule)
#include "test_synth_module.moc"
