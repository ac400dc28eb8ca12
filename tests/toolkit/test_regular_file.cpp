// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The non-blocking regular-file check every file the program opens goes through: a
// named pipe nobody writes to, a folder, a socket or a device is refused at once, like
// a missing file; a regular file is read from the descriptor that was checked.
#include <QTemporaryDir>
#include <QtTest>
#include <chrono>
#include <fstream>
#include <future>

#include "OddFiles.h"
#include "RegularFile.h"

using namespace horatell;

class TestRegularFile : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void refusedAtOnce_data() {
        oddfiles::addRows();
        QTest::newRow("missing") << "missing";
    }

    void refusedAtOnce() {
        QFETCH(QString, kind);
        const std::string path = dir_.filePath("odd-" + kind).toStdString();
        const oddfiles::OddFile odd(kind, path);
        QVERIFY(kind == "missing" || odd.made());
        const std::string& checked = odd.path();
        auto read = std::async(std::launch::async, [&] {
            return std::make_pair(toolkit::readRegularFile(checked, 1 << 20).has_value(),
                                  toolkit::readRegularFileStart(checked, 12).has_value());
        });
        QVERIFY(odd.endedAtOnce(read));
        const auto [whole, start] = read.get();
        QVERIFY(!whole);
        QVERIFY(!start);
        QVERIFY(!toolkit::RegularFile(checked).isOpen());
    }

    void readsARegularFile() {
        const std::string path = dir_.filePath("song.Mid").toStdString();
        std::ofstream(path, std::ios::binary) << "MThd0123456789";
        const auto whole = toolkit::readRegularFile(path, 14);
        QVERIFY(whole);
        QCOMPARE(std::string(whole->begin(), whole->end()), std::string("MThd0123456789"));
        // Larger than allowed: not read at all.
        QVERIFY(!toolkit::readRegularFile(path, 13));
        const auto start = toolkit::readRegularFileStart(path, 4);
        QVERIFY(start);
        QCOMPARE(std::string(start->begin(), start->end()), std::string("MThd"));
        // Shorter than asked: what there is.
        QCOMPARE(toolkit::readRegularFileStart(path, 100)->size(), std::size_t(14));
        toolkit::RegularFile file(path);
        QVERIFY(file.isOpen());
        QCOMPARE(file.size(), std::uint64_t(14));
        const int descriptor = file.release();
        QVERIFY(descriptor >= 0 && !file.isOpen());
        ::close(descriptor);
    }
};

QTEST_GUILESS_MAIN(TestRegularFile)
#include "test_regular_file.moc"
