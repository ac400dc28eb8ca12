// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The soundfont search passes over what is not a regular file, without waiting: a named
// pipe or a folder with a soundfont's name beside the program is not a soundfont.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <chrono>
#include <fstream>
#include <future>

#include "SoundFontChoice.h"

using namespace horatell;

class TestSoundFontFiles : public QObject {
    Q_OBJECT
private slots:
    void oddFilesArePassedOver() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const std::string pipe = dir.filePath("A-pipe.sf2").toStdString();
        QCOMPARE(mkfifo(pipe.c_str(), 0600), 0);
        QVERIFY(QDir(dir.path()).mkdir("B-folder.sf2"));
        // A real (if tiny) soundfont header, so that the search has one to find.
        const std::string font = dir.filePath("C-font.sf2").toStdString();
        const char header[] = "RIFF\x04\x00\x00\x00sfbk";
        std::ofstream(font, std::ios::binary).write(header, sizeof header - 1);
        auto search = std::async(std::launch::async, [&] {
            return player::soundFontCandidates(dir.path().toStdString(), {pipe});
        });
        const bool returned =
            search.wait_for(std::chrono::milliseconds(500)) == std::future_status::ready;
        if (!returned) {
            // Writers let each blocked open go on, so that the test ends.
            while (search.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
                ::close(::open(pipe.c_str(), O_WRONLY | O_NONBLOCK));
        }
        const std::vector<std::string> found = search.get();
        QVERIFY(returned);
        QCOMPARE(found, std::vector<std::string>{font});
    }
};

QTEST_GUILESS_MAIN(TestSoundFontFiles)
#include "test_soundfont_files.moc"
