#include "SystemTimeOfDay.h"

#include <QTime>

namespace horatell::toolkit {

double SystemTimeOfDay::secondsSinceMidnight() const {
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

}  // namespace horatell::toolkit
