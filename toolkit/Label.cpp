#include "Label.h"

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
}

}  // namespace toolkit
