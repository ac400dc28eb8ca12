// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <string>

namespace horatell::toolkit {

// A time of day on the 24-hour clock, whole seconds.
struct ClockTime {
    int hour = 0;
    int minute = 0;
    int second = 0;

    friend bool operator==(const ClockTime&, const ClockTime&) = default;
};

// The time of day of a number of seconds since midnight (the fraction is dropped; any
// number of days is wrapped away).
ClockTime clockTimeOf(double secondsSinceMidnight);
// "HH:MM:SS", for display and logs.
std::string timeTextOf(ClockTime time);

// The time of day as the whole program sees it. Nothing else asks the system clock,
// so tests and simulations can set the time. Read from the window's thread and from the
// sound thread (the speaking clock reads each number as it starts).
class TimeOfDay {
public:
    virtual ~TimeOfDay() = default;
    // Seconds since local midnight with fraction, 0 <= s < 86400.
    virtual double secondsSinceMidnight() const = 0;

    ClockTime now() const { return clockTimeOf(secondsSinceMidnight()); }
    // The day of the week, 1 = Monday .. 7 = Sunday (as ISO 8601 and Qt count). A source
    // that knows no date gives a working day.
    virtual int dayOfWeek() const { return Wednesday; }

    static constexpr int Wednesday = 3;
    static constexpr int Saturday = 6;
    static constexpr int Sunday = 7;
};

// A time of day that moves only when told to.
class SettableTimeOfDay : public TimeOfDay {
public:
    explicit SettableTimeOfDay(double seconds = 0.0) { set(seconds); }
    double secondsSinceMidnight() const override { return seconds_.load(); }
    void set(double seconds);
    void set(int hour, int minute, int second) { set(hour * 3600.0 + minute * 60.0 + second); }
    // Moves on, wrapping at midnight (the day stays as set).
    void advance(double seconds) { set(seconds_.load() + seconds); }
    int dayOfWeek() const override { return day_.load(); }
    void setDayOfWeek(int day) { day_.store(day); }

private:
    std::atomic<double> seconds_ = 0.0;
    std::atomic<int> day_ = Wednesday;
};

}  // namespace horatell::toolkit
