// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLocale>
#include <QString>
#include <string>

namespace horatell::toolkit {

// The time of day in the user's regional time format, hours to seconds, without a
// time-zone name (for example "14:05:09" or "2:05:09 PM"). The format is read from the
// locale once, when the object is made, not every second.
class RegionalTimeText {
public:
    RegionalTimeText();
    std::string of(double secondsSinceMidnight) const;

private:
    QLocale locale_;
    QString format_;
};

}  // namespace horatell::toolkit
