#include "SystemTimeOfDay.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <cmath>

namespace toolkit {

double SystemTimeOfDay::secondsSinceMidnight() const {
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

std::string regionalTimeText(double secondsSinceMidnight) {
    const QLocale locale;
    // The long format carries the seconds; drop its time-zone field.
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b\\s*")));
    const auto msecs = static_cast<int>(std::floor(secondsSinceMidnight)) * 1000;
    return locale.toString(QTime::fromMSecsSinceStartOfDay(msecs), format.trimmed()).toStdString();
}

}  // namespace toolkit
