// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace toolkit {

// The time of day as the whole program sees it. Nothing else asks the system clock,
// so tests and simulations can set the time.
class TimeOfDay {
public:
    virtual ~TimeOfDay() = default;
    // Seconds since local midnight with fraction, 0 <= s < 86400.
    virtual double secondsSinceMidnight() const = 0;

    // "HH:MM:SS", 24-hour clock.
    std::string timeText() const;
};

// "HH:MM:SS" of a number of seconds since midnight (the fraction is dropped).
std::string timeTextOf(double secondsSinceMidnight);

// A time of day that moves only when told to.
class SettableTimeOfDay : public TimeOfDay {
public:
    explicit SettableTimeOfDay(double seconds = 0.0) { set(seconds); }
    double secondsSinceMidnight() const override { return seconds_; }
    void set(double seconds);
    void set(int hour, int minute, int second) { set(hour * 3600.0 + minute * 60.0 + second); }
    // Moves on, wrapping at midnight.
    void advance(double seconds) { set(seconds_ + seconds); }

private:
    double seconds_ = 0.0;
};

}  // namespace toolkit
