// The non-blocking regular-file check every file the program opens goes through: a
// named pipe nobody writes to, a folder, a socket or a device is refused at once, like
// a missing file; a regular file is read from the descriptor that was checked.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <chrono>
#include <cstring>
#include <fstream>
#include <future>

#include "RegularFile.h"

class TestRegularFile : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void refusedAtOnce_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("named pipe") << "pipe";
        QTest::newRow("folder") << "folder";
        QTest::newRow("socket") << "socket";
        QTest::newRow("device") << "device";
    }

    void refusedAtOnce() {
        QFETCH(QString, kind);
        std::string path = dir_.filePath("odd-" + kind).toStdString();
        int socketFd = -1;
        if (kind == "pipe") {
            QCOMPARE(mkfifo(path.c_str(), 0600), 0);
        } else if (kind == "folder") {
            QVERIFY(QDir().mkpath(QString::fromStdString(path)));
        } else if (kind == "socket") {
            socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            QVERIFY(path.size() < sizeof address.sun_path);
            std::strcpy(address.sun_path, path.c_str());
            QCOMPARE(bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        } else if (kind == "device") {
            path = "/dev/zero";
        }
        auto read = std::async(std::launch::async, [&] {
            return std::make_pair(toolkit::readRegularFile(path, 1 << 20).has_value(),
                                  toolkit::readRegularFileStart(path, 12).has_value());
        });
        const bool returned =
            read.wait_for(std::chrono::milliseconds(500)) == std::future_status::ready;
        if (!returned && kind == "pipe") {
            // Writers let each blocked open go on, so that the test ends.
            while (read.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
                ::close(::open(path.c_str(), O_WRONLY | O_NONBLOCK));
        }
        const auto [whole, start] = read.get();
        if (socketFd >= 0) ::close(socketFd);
        QVERIFY(returned);
        QVERIFY(!whole);
        QVERIFY(!start);
        QVERIFY(!toolkit::RegularFile(path).isOpen());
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
