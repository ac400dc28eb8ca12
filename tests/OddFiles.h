// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Paths that are not regular files, for tests of code that must refuse them at once: a
// named pipe nobody writes to (an ordinary open would wait for a writer), a folder, a bound
// socket and a device that reads forever.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QtTest>
#include <chrono>
#include <cstring>
#include <future>
#include <string>

namespace oddfiles {

// The rows of a test table: one "kind" column.
inline void addRows() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("named pipe") << "pipe";
    QTest::newRow("folder") << "folder";
    QTest::newRow("socket") << "socket";
    QTest::newRow("device") << "device";
}

// One odd file of a kind made at a path (a device is always /dev/zero); any other kind
// makes nothing.
class OddFile {
public:
    OddFile(const QString& kind, std::string path) : kind_(kind), path_(std::move(path)) {
        if (kind == "pipe") {
            made_ = mkfifo(path_.c_str(), 0600) == 0;
        } else if (kind == "folder") {
            made_ = QDir().mkpath(QString::fromStdString(path_));
        } else if (kind == "socket") {
            socket_ = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            if (path_.size() < sizeof address.sun_path) {
                std::strcpy(address.sun_path, path_.c_str());
                made_ = bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            }
        } else if (kind == "device") {
            path_ = "/dev/zero";
            made_ = true;
        }
    }
    ~OddFile() {
        if (socket_ >= 0) ::close(socket_);
    }
    OddFile(const OddFile&) = delete;
    OddFile& operator=(const OddFile&) = delete;

    bool made() const { return made_; }
    const std::string& path() const { return path_; }

    // Whether `work` (a future of something that opens this file) ended within half a
    // second. Either way it has ended on return: a blocked open of the pipe is let go on by
    // writers, so that the test ends rather than hangs.
    template <typename T>
    bool endedAtOnce(std::future<T>& work) const {
        const bool ended =
            work.wait_for(std::chrono::milliseconds(500)) == std::future_status::ready;
        while (!ended && kind_ == "pipe" &&
               work.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
            ::close(::open(path_.c_str(), O_WRONLY | O_NONBLOCK));
        }
        work.wait();
        return ended;
    }

private:
    QString kind_;
    std::string path_;
    int socket_ = -1;
    bool made_ = false;
};

}  // namespace oddfiles
