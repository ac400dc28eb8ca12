#pragma once

#include "TimeOfDay.h"

namespace toolkit {

// The local time of day from the system clock.
class SystemTimeOfDay : public TimeOfDay {
public:
    double secondsSinceMidnight() const override;
};

// The time of day in the user's regional time format, hours to seconds, without a
// time-zone name (for example "14:05:09" or "2:05:09 PM").
std::string regionalTimeText(double secondsSinceMidnight);

}  // namespace toolkit
