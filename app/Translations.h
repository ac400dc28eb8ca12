// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLocale>
#include <QTranslator>
#include <memory>

namespace horatell::app {

// The program's own texts in the first of the locale's languages (QLocale::system()
// follows LANGUAGE, then LC_ALL, LC_MESSAGES and LANG) that a translation is shipped
// for; none for English, the language they are written in, or an unknown one.
std::unique_ptr<QTranslator> translatorFor(const QLocale& locale);

}  // namespace horatell::app
