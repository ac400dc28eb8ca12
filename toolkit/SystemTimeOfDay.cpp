#include "SystemTimeOfDay.h"

#include <QLocale>
#include <QTime>
#include <cmath>

namespace toolkit {

namespace {

bool isWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The format without its time-zone fields (whole words of "t") and the spaces around
// them. A plain scan: this runs every second, where a regular expression would be
// compiled each time and pull its engine into memory.
QString withoutTimeZone(const QString& format) {
    QString kept;
    const qsizetype length = format.size();
    qsizetype i = 0;
    while (i < length) {
        if (format[i] == QLatin1Char('t') && (i == 0 || !isWordCharacter(format[i - 1]))) {
            qsizetype end = i;
            while (end < length && format[end] == QLatin1Char('t')) {
                ++end;
            }
            if (end == length || !isWordCharacter(format[end])) {
                while (!kept.isEmpty() && kept.back().isSpace()) {
                    kept.chop(1);
                }
                while (end < length && format[end].isSpace()) {
                    ++end;
                }
                i = end;
                continue;
            }
        }
        kept += format[i];
        ++i;
    }
    return kept;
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
