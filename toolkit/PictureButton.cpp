// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PictureButton.h"

#include <QKeyEvent>
#include <QPainter>

#include "FocusMark.h"

namespace horatell::toolkit {

PictureButton::PictureButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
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
    if (showsFocusMark(this)) {
        drawFocusMark(painter, rect());
    }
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

void PictureButton::keyPressEvent(QKeyEvent* event) {
    // Space is the button's own; Return presses it too, as on a dialog's buttons.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

}  // namespace horatell::toolkit
