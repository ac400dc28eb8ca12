// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SingleInstance.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <optional>

#include "Logging.h"

namespace horatell::toolkit {

namespace {

constexpr int AskForMs = 1000;

// The socket's address, or nothing when the path is too long for one.
std::optional<sockaddr_un> addressOf(const QString& path) {
    const QByteArray bytes = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (bytes.isEmpty() || std::size_t(bytes.size()) >= sizeof address.sun_path) {
        return std::nullopt;
    }
    std::memcpy(address.sun_path, bytes.constData(), std::size_t(bytes.size()));
    return address;
}

// True when the folder exists or could be made, is a real folder (no link), belongs to
// us and is closed to everyone else: nobody else can then hold or fake our lock.
bool isOurPrivateFolder(const QString& path) {
    const QByteArray bytes = QFile::encodeName(path);
    if (::mkdir(bytes.constData(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat status = {};
    return ::lstat(bytes.constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::geteuid() && (status.st_mode & 077) == 0;
}

// The user's runtime folder, or where there is none a private folder of our own: first
// in the temporary folder, then in the user's cache. Empty when none can be had.
QString lockFolder() {
    // Qt refuses a runtime folder owned by someone else or open to others (and says so).
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty()) {
        return runtime;
    }
    const QString user = QString::number(::geteuid());
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QStringList candidates = {
        QDir::tempPath() + QStringLiteral("/horatell-") + user,
        cache.isEmpty() ? QString() : cache + QStringLiteral("/horatell-runtime"),
    };
    for (const QString& candidate : candidates) {
        if (candidate.isEmpty()) {
            continue;
        }
        QDir().mkpath(QFileInfo(candidate).path());  // a fresh home has no cache folder yet
        if (isOurPrivateFolder(candidate)) {
            qCDebug(horatellDesktopLog)
                << "no usable runtime folder - the one-copy lock lies in" << candidate;
            return candidate;
        }
        qCDebug(horatellDesktopLog) << "cannot keep the one-copy lock in" << candidate
                                    << "- not a folder of this user's alone";
    }
    return {};
}

}  // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent) : QObject(parent) {
    const QString place = folder.isEmpty() ? lockFolder() : folder;
    if (!place.isEmpty()) {
        lockPath_ = QDir(place).filePath(QStringLiteral("horatell.lock"));
        socketPath_ = QDir(place).filePath(QStringLiteral("horatell.socket"));
    }
}

SingleInstance::~SingleInstance() {
    if (listeningSocket_ >= 0) {
        delete knocks_;
        ::close(listeningSocket_);
        QFile::remove(socketPath_);
    }
}

bool SingleInstance::claim() {
    if (lockPath_.isEmpty()) {
        qCWarning(horatellDesktopLog)
            << "no private folder for the one-copy lock - running without "
               "it: another copy of the clock may run and strike beside "
               "this one";
        return true;
    }
    lock_ = std::make_unique<QLockFile>(lockPath_);
    // Only a holder that no longer runs makes a lock stale, never its age: a clock runs
    // for weeks, and the time of day may be far from the file's.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        if (lock_->error() == QLockFile::LockFailedError) {
            lock_.reset();
            return false;
        }
        qCWarning(horatellDesktopLog) << "cannot take the lock" << lockPath_
                                      << "- running without it: another copy of the clock may run "
                                         "and strike beside this one";
        lock_.reset();
        return true;
    }
    if (!listen()) {
        qCDebug(horatellDesktopLog) << "cannot listen on" << socketPath_ << std::strerror(errno)
                                    << "- a second start will not bring this clock forward";
    }
    return true;
}

bool SingleInstance::listen() {
    const auto address = addressOf(socketPath_);
    if (!address) {
        errno = ENAMETOOLONG;
        return false;
    }
    // Holding the lock, any socket file here is one a killed copy left behind.
    ::unlink(address->sun_path);
    const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listening < 0) {
        return false;
    }
    if (::bind(listening, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
        ::listen(listening, 8) != 0) {
        const int error = errno;
        ::close(listening);
        errno = error;
        return false;
    }
    listeningSocket_ = listening;
    knocks_ = new QSocketNotifier(listening, QSocketNotifier::Read, this);
    connect(knocks_, &QSocketNotifier::activated, this, &SingleInstance::onIncomingConnection);
    return true;
}

bool SingleInstance::askRunningCopyToShow() {
    const auto address = addressOf(socketPath_);
    QElapsedTimer asking;
    asking.start();
    // The running copy takes the lock a moment before it listens.
    while (address) {
        const int knocking = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (knocking < 0) {
            break;
        }
        // The connection is the request; nothing needs to be said.
        const bool reached =
            ::connect(knocking, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0;
        const int error = errno;
        ::close(knocking);
        if (reached) {
            return true;
        }
        if (asking.hasExpired(AskForMs)) {
            qCDebug(horatellDesktopLog)
                << "the running clock does not answer on" << socketPath_ << std::strerror(error);
            return false;
        }
        QThread::msleep(50);
    }
    qCDebug(horatellDesktopLog) << "cannot knock on" << socketPath_;
    return false;
}

void SingleInstance::onIncomingConnection() {
    int knock;
    while ((knock = ::accept4(listeningSocket_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0) {
        ::close(knock);
    }
    emit anotherStartRequested();
}

}  // namespace horatell::toolkit
