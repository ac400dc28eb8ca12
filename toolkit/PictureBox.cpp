// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PictureBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "FocusMark.h"
#include "Rounding.h"

namespace horatell::toolkit {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void PictureBox::setPicture(const QPixmap& picture) {
    picture_ = picture;
    if (!picture_.isNull()) {
        resize(picture_.size());
    }
    clear();
}

void PictureBox::setBackColor(const QColor& colour) {
    backColor_ = colour;
    clear();
}

QImage PictureBox::surface() const {
    return drawing_.isNull() ? composeBase() : drawing_;
}

QImage PictureBox::composeBase() const {
    QImage base(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    base.fill(backColor_);
    if (!picture_.isNull()) {
        QPainter painter(&base);
        painter.drawPixmap(0, 0, picture_);
    }
    return base;
}

// Without a drawing the box paints its background and picture straight from the one copy
// of the picture; a second image exists only while something is drawn on it (the hands on
// the clock face, a level meter's bars).
void PictureBox::clear() {
    drawing_ = QImage();
    update();
}

PictureBox::Pixels PictureBox::pixels() {
    if (drawing_.isNull()) {
        drawing_ = composeBase();
    }
    return {reinterpret_cast<QRgb*>(drawing_.bits()),
            drawing_.bytesPerLine() / qsizetype(sizeof(QRgb)), drawing_.width(), drawing_.height(),
            QRect()};
}

void PictureBox::Pixels::plot(int x, int y, QRgb colour) {
    if (x >= 0 && y >= 0 && x < width && y < height && bits[y * stride + x] != colour) {
        bits[y * stride + x] = colour;
        changed |= QRect(x, y, 1, 1);
    }
}

void PictureBox::changed(const QRect& area) {
    // Only pixels that took another colour are repainted: a hand drawn again where it
    // stood costs nothing on screen. The lines of one update (the hands of the clock) are
    // repainted as one rectangle: Qt's bookkeeping of a dirty region of many small
    // rectangles costs far more than the few extra pixels.
    if (area.isEmpty() || pendingRepaint_.contains(area)) {
        return;
    }
    pendingRepaint_ |= area;
    update(pendingRepaint_);
}

void PictureBox::line(int x1, int y1, int x2, int y2, Rgb colour) {
    const QRgb pixel = 0xFF000000u | colour;
    Pixels surface = pixels();
    // Bresenham, both end points included.
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    int x = x1;
    int y = y1;
    for (;;) {
        surface.plot(x, y, pixel);
        if (x == x2 && y == y2) {
            break;
        }
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            x += sx;
        }
        if (doubled <= dx) {
            error += dx;
            y += sy;
        }
    }
    changed(surface.changed);
}

void PictureBox::circle(int x, int y, double radius, Rgb colour) {
    const QRgb pixel = 0xFF000000u | colour;
    Pixels surface = pixels();
    // Every pixel whose centre lies within half a pixel of the circle: a closed ring,
    // symmetric about the centre pixel.
    const int reach = static_cast<int>(std::ceil(radius + 0.5));
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            if (std::abs(std::hypot(dx, dy) - radius) < 0.5) {
                surface.plot(x + dx, y + dy, pixel);
            }
        }
    }
    changed(surface.changed);
}

void PictureBox::moveTo(double left, double top) {
    left_ = left;
    top_ = top;
    QWidget::move(static_cast<int>(roundHalfEven(left)), static_cast<int>(roundHalfEven(top)));
}

void PictureBox::paintEvent(QPaintEvent* event) {
    pendingRepaint_ = QRect();
    QPainter painter(this);
    // Whole-pixel scaling keeps the pixel art crisp on a scaled screen.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (drawing_.isNull()) {
        painter.fillRect(event->rect(), backColor_);
        painter.drawPixmap(event->rect(), picture_, event->rect());
    } else {
        painter.drawImage(event->rect(), drawing_, event->rect());
    }
    if (showsFocusMark(this)) {
        drawFocusMark(painter, rect());
    }
}

void PictureBox::setActsAsButton(bool acts) {
    actsAsButton_ = acts;
    setFocusPolicy(acts ? Qt::StrongFocus : Qt::NoFocus);
}

void PictureBox::keyPressEvent(QKeyEvent* event) {
    if (actsAsButton_ && isActivationKey(event)) {
        emit activated();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PictureBox::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void PictureBox::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void PictureBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!drawing_.isNull() && drawing_.size() != size()) {
        clear();
    }
}

void PictureBox::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // A move from outside (the layout) sets the fractional position too.
    if (static_cast<int>(roundHalfEven(left_)) != x() ||
        static_cast<int>(roundHalfEven(top_)) != y()) {
        left_ = x();
        top_ = y();
    }
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
    }
    if (actsAsButton_) {
        event->accept();  // a press on a button never drags the window beneath
        return;
    }
    QWidget::mousePressEvent(event);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click) {
        emit clicked();
    }
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
    // Qt also sends moves where the pointer stayed put (a repaint or a window change
    // beneath it): only a pointer that really moved counts.
    if (event->globalPosition() != lastMovedTo_) {
        lastMovedTo_ = event->globalPosition();
        emit mouseMoved();
    }
    event->accept();
}

void PictureBox::leaveEvent(QEvent* event) {
    // A pointer that comes back to the very spot it left from has moved all the same.
    lastMovedTo_ = QPointF(-1, -1);
    QWidget::leaveEvent(event);
}

}  // namespace horatell::toolkit
