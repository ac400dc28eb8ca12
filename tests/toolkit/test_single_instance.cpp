// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// One clock per user: the lock and the local socket in the runtime folder, a copy killed
// without cleaning up, and the signals that end the program cleanly.

#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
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

using namespace horatell;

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

// Sets an environment variable (or unsets it, for a null value) until the end of scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), saved_(qgetenv(name)) {
        value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }
    ~ScopedEnv() { had_ ? qputenv(name_, saved_) : qunsetenv(name_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    bool had_;
    QByteArray saved_;
};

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

    // No XDG_RUNTIME_DIR, and the folder Qt stands in with (<temp>/runtime-<user>) is
    // another user's, so Qt gives no runtime folder: the lock moves to a folder of ours
    // alone, and a second start still ends. Folders in "taken" are made another user's, or
    // with "open:" ours but open to everyone; the lock lands in "lockedIn", or, with
    // nothing left, nowhere: every start runs, and says so.
    void lockWithoutRuntimeFolder_data() {
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("lockedIn");
        const passwd* user = ::getpwuid(::geteuid());
        const QString qtFallback = QStringLiteral("tmp/runtime-") + (user ? user->pw_name : "");
        const QString ours = QStringLiteral("tmp/horatell-") + QString::number(::geteuid());
        const QString inCache = QStringLiteral("cache/horatell-runtime");
        QTest::newRow("runtime stand-in another user's") << QStringList{qtFallback} << ours;
        QTest::newRow("and ours in the temporary folder too")
            << QStringList{qtFallback, ours} << inCache;
        QTest::newRow("ours open to everyone")
            << QStringList{qtFallback, "open:" + ours} << inCache;
        QTest::newRow("none to be had") << QStringList{qtFallback, ours, inCache} << QString();
    }

    void lockWithoutRuntimeFolder() {
        QFETCH(QStringList, taken);
        QFETCH(QString, lockedIn);
        if (::geteuid() != 0) {
            QSKIP("making a folder another user's needs root");
        }
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath("tmp") && QDir(root.path()).mkpath("cache"));
        const ScopedEnv noRuntime("XDG_RUNTIME_DIR", QByteArray());
        const ScopedEnv temp("TMPDIR", QFile::encodeName(root.filePath("tmp")));
        const ScopedEnv cache("XDG_CACHE_HOME", QFile::encodeName(root.filePath("cache")));
        for (QString folder : taken) {
            const bool open = folder.startsWith("open:");
            folder = root.filePath(folder.remove("open:"));
            const QByteArray path = QFile::encodeName(folder);
            QCOMPARE(::mkdir(path.constData(), 0700), 0);
            QCOMPARE(
                open ? ::chmod(path.constData(), 0777) : ::chown(path.constData(), 65534, 65534),
                0);
        }

        SingleInstance first;
        SingleInstance second;
        if (lockedIn.isEmpty()) {
            const QRegularExpression warning("running without it");
            QTest::ignoreMessage(QtWarningMsg, warning);
            QVERIFY(first.claim());
            QTest::ignoreMessage(QtWarningMsg, warning);
            QVERIFY(second.claim());
            return;
        }
        QVERIFY(first.claim());
        QVERIFY(!second.claim());
        struct stat folder = {};
        QCOMPARE(::lstat(QFile::encodeName(root.filePath(lockedIn)).constData(), &folder), 0);
        QCOMPARE(folder.st_uid, ::geteuid());
        QCOMPARE(folder.st_mode & 0777, 0700u);
        QVERIFY(QFile::exists(root.filePath(lockedIn + "/horatell.lock")));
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

    // Started under `nohup`, SIGHUP comes ignored and must stay so; the dispositions found
    // at the start (a handler of the test's own for SIGINT, QtTest's for SIGTERM) come back
    // once the program's handlers go.
    void inheritedDispositionsAreKeptAndRestored() {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        struct sigaction own = ignore;
        own.sa_handler = [](int) {};
        struct sigaction savedHup = {};
        struct sigaction savedInt = {};
        QCOMPARE(::sigaction(SIGHUP, &ignore, &savedHup), 0);
        QCOMPARE(::sigaction(SIGINT, &own, &savedInt), 0);
        const auto dispositionOf = [](int number) {
            struct sigaction now = {};
            ::sigaction(number, nullptr, &now);
            return now.sa_handler;
        };
        const auto termBefore = dispositionOf(SIGTERM);
        {
            toolkit::TerminationSignals termination;
            QSignalSpy requests(&termination, &toolkit::TerminationSignals::terminationRequested);
            QVERIFY(dispositionOf(SIGHUP) == SIG_IGN);
            QCOMPARE(::raise(SIGHUP), 0);
            QVERIFY(!requests.wait(300));
            // The signals that were not ignored still end the program cleanly.
            QCOMPARE(::raise(SIGINT), 0);
            QVERIFY(requests.wait(2000));
        }
        QVERIFY(dispositionOf(SIGHUP) == SIG_IGN);
        QVERIFY(dispositionOf(SIGINT) == own.sa_handler);
        QVERIFY(dispositionOf(SIGTERM) == termBefore);
        ::sigaction(SIGHUP, &savedHup, nullptr);
        ::sigaction(SIGINT, &savedInt, nullptr);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
