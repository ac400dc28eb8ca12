#include "Label.h"

#include <QEvent>
#include <QFontMetrics>
#include <algorithm>

namespace toolkit {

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
    fitFont();
}

void Label::fitFont() {
    if (!shrinkToFit_) {
        return;
    }
    if (!designFont_) {
        designFont_ = font();
    }
    QFont fitted = *designFont_;
    const int wanted = QFontMetrics(fitted).horizontalAdvance(text());
    if (wanted > width() && fitted.pixelSize() > 0) {
        fitted.setPixelSize(std::max(8, fitted.pixelSize() * width() / wanted));
    }
    if (fitted != font()) {
        setFont(fitted);
    }
}

void Label::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // The layout's fonts are mapped after the form is built: size to the new font.
    if (autoSize_ && event->type() == QEvent::FontChange) {
        adjustSize();
    }
}

}  // namespace toolkit
