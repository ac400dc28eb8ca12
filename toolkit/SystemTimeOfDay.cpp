#include "SystemTimeOfDay.h"

#include <QTime>

namespace toolkit {

double SystemTimeOfDay::secondsSinceMidnight() const {
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

}  // namespace toolkit
