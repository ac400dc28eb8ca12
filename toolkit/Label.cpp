// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Label.h"

#include <QEvent>

namespace horatell::toolkit {

Label::Label(QWidget* parent) : QLabel(parent) {}

void Label::setAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    if (autoSize_) {
        adjustSize();
    }
}

void Label::setCaption(const QString& caption) {
    if (caption == text()) {
        return;
    }
    setText(caption);
    if (autoSize_) {
        adjustSize();
    }
}

void Label::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // The layout's fonts are mapped after the form is built: size to the new font.
    if (autoSize_ && event->type() == QEvent::FontChange) {
        adjustSize();
    }
}

}  // namespace horatell::toolkit
