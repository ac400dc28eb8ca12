#include "PictureButton.h"

#include <QPainter>

namespace toolkit {

PictureButton::PictureButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void PictureButton::setPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void PictureButton::setBackColor(const QColor& colour) {
    backColor_ = colour;
    update();
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), backColor_);
    if (picture_.isNull()) {
        return;
    }
    const QSize logical = picture_.deviceIndependentSize().toSize();
    QPoint topLeft((width() - logical.width()) / 2, (height() - logical.height()) / 2);
    if (isDown()) {
        topLeft += QPoint(1, 1);
    }
    // On a scaled screen the picture grows by whole pixels, without blurring.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawPixmap(topLeft, picture_);
}

}  // namespace toolkit
