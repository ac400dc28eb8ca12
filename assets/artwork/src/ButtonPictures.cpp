// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The three buttons on the right of the window. Each button shows the middle of its
// picture (34 x 24 of 40 x 28), so the key bodies fill just that middle.

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "Artwork.h"

namespace artwork {
namespace {

const QColor kBrassDark(92, 66, 30);
const QColor kBrass(176, 136, 66);

QImage clearImage(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// A dark lacquered key with a brass edge, the same make as the clock case.
void paintKey(QPainter& painter, const QRectF& body) {
    QLinearGradient lacquer(body.topLeft(), body.bottomLeft());
    lacquer.setColorAt(0.0, QColor(74, 68, 86));
    lacquer.setColorAt(1.0, QColor(24, 22, 30));
    painter.setPen(QPen(kBrass, 1));
    painter.setBrush(lacquer);
    painter.drawRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    painter.setPen(QPen(kBrassDark, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(body.adjusted(1.5, 1.5, -1.5, -1.5), 3, 3);
}

// An eighth note's head and stem, the stem rising from the head's right side.
void paintNoteHead(QPainter& painter, const QPointF& head, double stemTop) {
    painter.save();
    painter.translate(head);
    painter.rotate(-22);
    painter.drawEllipse(QPointF(0, 0), 2.9, 2.1);
    painter.restore();
    painter.fillRect(QRectF(head.x() + 1.6, stemTop, 1.3, head.y() - stemTop), painter.brush());
}

// Two eighth notes joined by a beam.
void paintBeamedNotes(QPainter& painter, const QPointF& first, const QPointF& second,
                      double stemHeight, const QColor& colour) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    const double firstTop = first.y() - stemHeight;
    const double secondTop = second.y() - stemHeight;
    paintNoteHead(painter, first, firstTop);
    paintNoteHead(painter, second, secondTop);
    QPainterPath beam;
    const double left = first.x() + 1.6;
    const double right = second.x() + 2.9;
    beam.moveTo(left, firstTop);
    beam.lineTo(right, secondTop);
    beam.lineTo(right, secondTop + 2.6);
    beam.lineTo(left, firstTop + 2.6);
    beam.closeSubpath();
    painter.drawPath(beam);
}

}  // namespace

QImage exitPicture() {
    QImage image = clearImage(40, 28);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paintKey(painter, QRectF(3, 2, 34, 24));
    // A power sign: an open ring with a bar through its gap.
    const QPointF centre(20, 14.5);
    QPen pen(QColor(255, 96, 80), 2.2, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(QRectF(centre.x() - 6.5, centre.y() - 6.5, 13, 13), 60 * 16, -300 * 16);
    painter.drawLine(QPointF(centre.x(), centre.y() - 8), QPointF(centre.x(), centre.y() - 1.5));
    return image;
}

QImage musicPicture() {
    QImage image = clearImage(40, 28);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paintKey(painter, QRectF(3, 2, 34, 24));
    paintBeamedNotes(painter, QPointF(14.5, 19.5), QPointF(25, 17.5), 12, kYellow);
    return image;
}

QImage stopMusicPicture() {
    // Shown on a red key: a white stop square carrying a note, clear all round.
    QImage image = clearImage(34, 28);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kWhite);
    painter.drawRoundedRect(QRectF(8, 5, 18, 18), 2, 2);
    paintBeamedNotes(painter, QPointF(13.5, 19), QPointF(20.5, 17.5), 9, kBlack);
    return image;
}

}  // namespace artwork
