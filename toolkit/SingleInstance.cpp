#include "SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

#include "Logging.h"

namespace toolkit {

namespace {

constexpr int ConnectTimeoutMs = 200;
constexpr int AskForMs = 1000;

}  // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent) : QObject(parent) {
    const QString place = folder.isEmpty()
                              ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
                              : folder;
    if (!place.isEmpty()) {
        lockPath_ = QDir(place).filePath(QStringLiteral("horatell.lock"));
        socketPath_ = QDir(place).filePath(QStringLiteral("horatell.socket"));
    }
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::claim() {
    if (lockPath_.isEmpty()) {
        qCDebug(horatellLog) << "no runtime folder - another copy of the clock may run beside "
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
        qCDebug(horatellLog) << "cannot take the lock" << lockPath_
                             << "- another copy of the clock may run beside this one";
        lock_.reset();
        return true;
    }
    // Holding the lock, any socket file here is one a killed copy left behind.
    QLocalServer::removeServer(socketPath_);
    server_ = new QLocalServer(this);
    if (!server_->listen(socketPath_)) {
        qCDebug(horatellLog) << "cannot listen on" << socketPath_ << server_->errorString()
                             << "- a second start will not bring this clock forward";
        return true;
    }
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::onIncomingConnection);
    return true;
}

bool SingleInstance::askRunningCopyToShow() {
    QElapsedTimer asking;
    asking.start();
    // The running copy takes the lock a moment before it listens.
    while (true) {
        QLocalSocket socket;
        socket.connectToServer(socketPath_);
        if (socket.waitForConnected(ConnectTimeoutMs)) {
            // The connection is the request; nothing needs to be said.
            socket.disconnectFromServer();
            return true;
        }
        if (asking.hasExpired(AskForMs)) {
            qCDebug(horatellLog) << "the running clock does not answer on" << socketPath_
                                 << socket.errorString();
            return false;
        }
        QThread::msleep(50);
    }
}

void SingleInstance::onIncomingConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        socket->abort();
        socket->deleteLater();
    }
    emit anotherStartRequested();
}

}  // namespace toolkit
