// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "Canvas.h"
#include "Movable.h"

namespace horatell::toolkit {

// A box that shows a picture over its background colour, with a drawing layer above
// the picture. The drawing is kept in an image, so a repaint shows it again.
// Position is held in fractional pixels; the widget stands at the nearest whole pixel.
class PictureBox : public QWidget, public Canvas, public Movable {
    Q_OBJECT
    Q_PROPERTY(QPixmap picture READ picture WRITE setPicture)
    Q_PROPERTY(QColor backColor READ backColor WRITE setBackColor)
public:
    explicit PictureBox(QWidget* parent = nullptr);

    QPixmap picture() const { return picture_; }
    // Sizes the box to the picture, as an auto-sized box does.
    void setPicture(const QPixmap& picture);
    QColor backColor() const { return backColor_; }
    // Like the classic control, a new background colour also clears the drawing.
    void setBackColor(const QColor& colour);

    void line(int x1, int y1, int x2, int y2, Rgb colour) override;
    void circle(int x, int y, double radius, Rgb colour) override;
    void clear() override;

    double left() const override { return left_; }
    double top() const override { return top_; }
    void setLeft(double left) { moveTo(left, top_); }
    void moveTo(double left, double top) override;
    int scaleWidth() const { return width(); }

    // What the box shows: background, picture and drawing, in its own pixels.
    QImage surface() const;

    // A box that acts takes the keyboard focus (with a visible mark), keeps a press for
    // itself rather than handing it to the box beneath, and is activated by Space,
    // Return or an assistive technology's press action.
    void setActsAsButton(bool acts);
    bool actsAsButton() const { return actsAsButton_; }
    void activate() { emit activated(); }

signals:
    void clicked();
    void mouseMoved();
    // Space, Return or a screen reader's press; never the mouse.
    void activated();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The drawing surface's pixels, for one drawing call.
    struct Pixels {
        QRgb* bits;
        qsizetype stride;
        int width;
        int height;
        QRect changed;  // the pixels whose colour the plots changed
        void plot(int x, int y, QRgb colour);
    };
    Pixels pixels();
    // Asks for a repaint of a drawn area.
    void changed(const QRect& area);
    QImage composeBase() const;

    QPixmap picture_;
    QColor backColor_{Qt::black};
    QImage drawing_;  // background, picture and drawing; none while nothing is drawn
    double left_ = 0;
    double top_ = 0;
    bool pressed_ = false;
    QPointF lastMovedTo_{-1, -1};  // where the pointer was when mouseMoved last went out
    bool actsAsButton_ = false;
    QRect pendingRepaint_;  // asked for since the last paint
};

}  // namespace horatell::toolkit
