// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QTimer>

namespace horatell::toolkit {

// A timer with an interval and an enabled flag. Switching it off and on restarts the
// interval; switching on a timer that is on changes nothing. Ticks that fall due while
// the thread is busy are not queued: at most one follows once it is free.
class IntervalTimer : public QObject {
    Q_OBJECT
public:
    explicit IntervalTimer(int intervalMs, bool enabled, QObject* parent = nullptr);
    void setEnabled(bool enabled);
    bool isEnabled() const { return timer_.isActive(); }
    int interval() const { return timer_.interval(); }

signals:
    void tick();

private:
    QTimer timer_;
};

}  // namespace horatell::toolkit
