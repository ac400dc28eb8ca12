// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FontMapping.h"

#include <QFont>
#include <QWidget>
#include <cmath>

namespace horatell::toolkit {

namespace {

void mapFont(QWidget* widget) {
    QFont font = widget->font();
    const QString family = font.family();
    // Only these two families are mapped; a widget in any other font keeps it unchanged.
    if (family != QLatin1String("MS Sans Serif") && family != QLatin1String("Small Fonts")) {
        return;
    }
    // Qt reports -1 for a font sized in pixels, so such a font keeps its size and changes family
    // only.
    const double points = font.pointSizeF();
    font.setFamily(QStringLiteral("DejaVu Sans"));
    if (points > 0) {
        // Points to pixels at 96 dpi, rounded: 8 points gives 10.67, so 11 pixels.
        font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    }
    font.setHintingPreference(QFont::PreferFullHinting);
    widget->setFont(font);
}

}  // namespace

void mapLayoutFonts(QWidget* root) {
    mapFont(root);
    // findChildren searches recursively, so every descendant is mapped, not only direct children.
    for (QWidget* child : root->findChildren<QWidget*>()) {
        mapFont(child);
    }
}

}  // namespace horatell::toolkit
