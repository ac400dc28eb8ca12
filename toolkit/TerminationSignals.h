// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <array>
#include <csignal>

class QSocketNotifier;

namespace horatell::toolkit {

// Turns SIGTERM, SIGINT and SIGHUP (a session ending, `kill`, Ctrl+C in a terminal) into
// a signal delivered in the event loop, so the program can end as through its exit
// button: music stopped, the synthesizer released, status 0. The handler only writes a
// byte into a socket pair, which is all a signal handler may safely do; a notifier on
// the other end reads it in the event loop. A signal the program inherited as ignored
// (`nohup` ignores SIGHUP) stays ignored, and the dispositions found at construction come
// back at destruction. One object at a time.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    // SIGTERM, SIGINT and SIGHUP.
    static constexpr std::size_t SignalCount = 3;

    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

signals:
    void terminationRequested();

private slots:
    void onSignalArrived();

private:
    int readEnd_ = -1;
    int writeEnd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    // What each handled signal did before, for the ones given our handler.
    std::array<struct sigaction, SignalCount> previous_{};
    std::array<bool, SignalCount> handled_{};
};

}  // namespace horatell::toolkit
