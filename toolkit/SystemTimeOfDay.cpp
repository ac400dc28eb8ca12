#include "SystemTimeOfDay.h"

#include <QLocale>
#include <QTime>
#include <cmath>

namespace toolkit {

namespace {

// The format without its time-zone field: the words made of "t" alone. A plain split,
// since this runs every second.
QString withoutTimeZone(const QString& format) {
    QStringList words = format.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    words.removeIf([](const QString& word) { return word.count(QLatin1Char('t')) == word.size(); });
    return words.join(QLatin1Char(' '));
}

}  // namespace

double SystemTimeOfDay::secondsSinceMidnight() const {
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

std::string regionalTimeText(double secondsSinceMidnight) {
    const QLocale locale;
    // The long format carries the seconds; drop its time-zone field.
    const QString format = withoutTimeZone(locale.timeFormat(QLocale::LongFormat));
    const auto msecs = static_cast<int>(std::floor(secondsSinceMidnight)) * 1000;
    return locale.toString(QTime::fromMSecsSinceStartOfDay(msecs), format.trimmed()).toStdString();
}

}  // namespace toolkit
