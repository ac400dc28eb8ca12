// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Translations.h"

#include "Logging.h"

namespace horatell::app {

std::unique_ptr<QTranslator> translatorFor(const QLocale& locale) {
    auto translator = std::make_unique<QTranslator>();
    // The translations are built into the program, under :/i18n/horatell_<language>.qm.
    if (!translator->load(locale, QStringLiteral("horatell"), QStringLiteral("_"),
                          QStringLiteral(":/i18n"))) {
        qCDebug(horatellLog) << "no translation for" << locale.uiLanguages() << "- English";
        return nullptr;
    }
    return translator;
}

}  // namespace horatell::app
