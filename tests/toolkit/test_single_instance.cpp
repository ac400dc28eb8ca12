// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// One clock per user: the lock and the local socket in the runtime folder, a copy killed
// without cleaning up, and the signals that end the program cleanly.

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QLockFile>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <cstring>

#include "SingleInstance.h"
#include "TerminationSignals.h"

using toolkit::SingleInstance;

namespace {

// What a copy killed with SIGKILL leaves behind: its lock file naming a process that no
// longer runs, and the socket file it listened on. A child process takes the lock and
// binds the socket, then ends without cleaning up.
void leaveKilledCopyBehind(const QString& folder) {
    const QByteArray socketPath =
        QDir(folder).filePath(QStringLiteral("horatell.socket")).toLocal8Bit();
    const pid_t child = ::fork();
    if (child == 0) {
        QLockFile lock(QDir(folder).filePath(QStringLiteral("horatell.lock")));
        const bool locked = lock.tryLock(0);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socketPath.constData(), sizeof(address.sun_path) - 1);
        const bool bound =
            ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
            ::listen(fd, 1) == 0;
        ::_exit(locked && bound ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QVERIFY(QFile::exists(QDir(folder).filePath(QStringLiteral("horatell.lock"))));
    QVERIFY(QFile::exists(QString::fromLocal8Bit(socketPath)));
}

}  // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    void secondStartBringsTheFirstForward() {
        QTemporaryDir folder;
        SingleInstance first(folder.path());
        QVERIFY(first.claim());
        QSignalSpy requests(&first, &SingleInstance::anotherStartRequested);

        SingleInstance second(folder.path());
        QVERIFY(!second.claim());
        QVERIFY(second.askRunningCopyToShow());
        QVERIFY(requests.wait(2000));
        QCOMPARE(requests.count(), 1);

        // Another user's runtime folder holds another user's clock.
        QTemporaryDir otherUsersFolder;
        SingleInstance otherUser(otherUsersFolder.path());
        QVERIFY(otherUser.claim());
    }

    void killedCopyDoesNotKeepTheClockFromStarting() {
        QTemporaryDir folder;
        leaveKilledCopyBehind(folder.path());

        SingleInstance next(folder.path());
        QVERIFY(next.claim());
        QSignalSpy requests(&next, &SingleInstance::anotherStartRequested);
        SingleInstance later(folder.path());
        QVERIFY(!later.claim());
        QVERIFY(later.askRunningCopyToShow());
        QVERIFY(requests.wait(2000));
    }

    // The lock is the clock's only while it runs: once it ends, the next start runs.
    void endedCopyReleasesTheClock() {
        QTemporaryDir folder;
        {
            SingleInstance first(folder.path());
            QVERIFY(first.claim());
        }
        SingleInstance next(folder.path());
        QVERIFY(next.claim());
    }

    // Nobody answers on the socket while the lock is held: the knock gives up after
    // about a second rather than hanging the start.
    void silentHolderIsGivenUpOn() {
        QTemporaryDir folder;
        QLockFile holder(QDir(folder.path()).filePath(QStringLiteral("horatell.lock")));
        QVERIFY(holder.tryLock(0));
        SingleInstance second(folder.path());
        QVERIFY(!second.claim());
        QElapsedTimer asking;
        asking.start();
        QVERIFY(!second.askRunningCopyToShow());
        QVERIFY2(asking.elapsed() < 2000, qPrintable(QString::number(asking.elapsed())));
    }

    void terminationSignalsArriveInTheEventLoop_data() {
        QTest::addColumn<int>("number");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }

    void terminationSignalsArriveInTheEventLoop() {
        QFETCH(int, number);
        toolkit::TerminationSignals termination;
        QSignalSpy requests(&termination, &toolkit::TerminationSignals::terminationRequested);
        QCOMPARE(::raise(number), 0);
        QVERIFY(requests.wait(2000));
        QCOMPARE(requests.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
