// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QLockFile;
class QSocketNotifier;

namespace horatell::toolkit {

// Keeps one clock per user. The first start takes a lock file in the user's runtime
// folder and listens on a Unix-domain socket beside it (plain POSIX, which spares the
// clock Qt's network library and the dozen libraries that come with it); a later start finds the
// lock taken, knocks on the socket so that the running clock comes to the front, and ends.
//
// A lock left by a killed program names a process that no longer runs, and QLockFile
// takes it over; the socket file such a program leaves behind is removed before
// listening. The runtime folder ($XDG_RUNTIME_DIR) belongs to one user, so two users on
// one machine each get their own clock. Without a usable one (unset, and Qt's stand-in
// in the temporary folder taken by another user) the lock lies in a folder of the user's
// alone, checked for owner and mode: <temp>/horatell-<uid>, else horatell-runtime in the
// user's cache. Nothing here runs until another start knocks.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // Keeps the lock and the socket in the given folder; empty means the user's runtime
    // folder or, failing that, a private folder of the user's.
    explicit SingleInstance(const QString& folder = {}, QObject* parent = nullptr);
    ~SingleInstance() override;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this start may run: no other copy holds the lock. Where no lock can be
    // kept at all (no private folder) every start runs, with a warning.
    bool claim();
    // For a start that lost the claim: asks the running copy to come to the front.
    // Waits up to a second for a copy that holds the lock but is not listening yet; true
    // when the request reached it.
    bool askRunningCopyToShow();

signals:
    // Another start asked for this clock; the program should bring its window forward.
    void anotherStartRequested();

private slots:
    void onIncomingConnection();

private:
    bool listen();

    QString lockPath_;
    QString socketPath_;
    std::unique_ptr<QLockFile> lock_;
    int listeningSocket_ = -1;
    QSocketNotifier* knocks_ = nullptr;
};

}  // namespace horatell::toolkit
