// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "IntervalTimer.h"

namespace horatell::toolkit {

IntervalTimer::IntervalTimer(int intervalMs, bool enabled, QObject* parent) : QObject(parent) {
    // Precise timing keeps a one-second tick from sliding past a whole second.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, &IntervalTimer::tick);
    setEnabled(enabled);
}

void IntervalTimer::setEnabled(bool enabled) {
    if (enabled && !timer_.isActive()) {
        timer_.start();
    } else if (!enabled) {
        timer_.stop();
    }
}

}  // namespace horatell::toolkit
