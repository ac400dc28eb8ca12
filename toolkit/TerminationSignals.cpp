// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TerminationSignals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>

#include "Logging.h"

namespace horatell::toolkit {

namespace {

constexpr std::array<int, TerminationSignals::SignalCount> HandledSignals = {SIGTERM, SIGINT,
                                                                             SIGHUP};

// The one piece of state a signal handler can reach: it has no other way to find the
// object. Set while a TerminationSignals object lives, -1 otherwise.
volatile std::sig_atomic_t signalWriteEnd = -1;

void onSignal(int) {
    const int savedErrno = errno;
    const char byte = 1;
    // A full socket already holds a wake-up; losing this byte loses nothing.
    [[maybe_unused]] const auto written = ::write(signalWriteEnd, &byte, 1);
    errno = savedErrno;
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    std::array<int, 2> ends{};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends.data()) != 0) {
        qCWarning(horatellDesktopLog)
            << "no socket pair for signals - SIGTERM ends the program at once";
        return;
    }
    readEnd_ = ends[0];
    writeEnd_ = ends[1];
    signalWriteEnd = writeEnd_;
    notifier_ = new QSocketNotifier(readEnd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::onSignalArrived);

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < HandledSignals.size(); ++i) {
        // Whoever started us ignored it on purpose (`nohup`, a service manager): a
        // handler would undo that and let the signal end the program.
        if (::sigaction(HandledSignals[i], nullptr, &previous_[i]) != 0 ||
            previous_[i].sa_handler == SIG_IGN) {
            qCDebug(horatellDesktopLog) << "signal" << HandledSignals[i]
                                        << "was ignored when the program started and stays ignored";
            continue;
        }
        handled_[i] = ::sigaction(HandledSignals[i], &action, nullptr) == 0;
    }
}

TerminationSignals::~TerminationSignals() {
    if (readEnd_ < 0) {
        return;
    }
    for (std::size_t i = 0; i < HandledSignals.size(); ++i) {
        if (handled_[i]) {
            ::sigaction(HandledSignals[i], &previous_[i], nullptr);
        }
    }
    signalWriteEnd = -1;
    ::close(readEnd_);
    ::close(writeEnd_);
}

void TerminationSignals::onSignalArrived() {
    std::array<char, 16> bytes{};
    while (::read(readEnd_, bytes.data(), bytes.size()) > 0) {
    }
    emit terminationRequested();
}

}  // namespace horatell::toolkit
