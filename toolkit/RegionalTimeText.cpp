// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RegionalTimeText.h"

#include <QStringList>
#include <QTime>
#include <cmath>

namespace horatell::toolkit {

RegionalTimeText::RegionalTimeText() {
    // The long format carries the seconds; its time-zone field is the words made of
    // "t" alone.
    QStringList words =
        locale_.timeFormat(QLocale::LongFormat).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    words.removeIf([](const QString& word) { return word.count(QLatin1Char('t')) == word.size(); });
    format_ = words.join(QLatin1Char(' '));
}

std::string RegionalTimeText::of(double secondsSinceMidnight) const {
    const auto msecs = static_cast<int>(std::floor(secondsSinceMidnight)) * 1000;
    return locale_.toString(QTime::fromMSecsSinceStartOfDay(msecs), format_).toStdString();
}

}  // namespace horatell::toolkit
