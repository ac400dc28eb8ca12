// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The clock face: a night-time desk clock, an oval head on a plinth, standing on a desk.
// The dial's inside stays pure black: the window draws the hands there and erases them
// by drawing them again in black.

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "Artwork.h"

namespace artwork {
namespace {

constexpr int kWidth = 364;
constexpr int kHeight = 355;

// Pixel (185, 213) has its middle at (185.5, 213.5) in painter coordinates.
const QPointF kCentre(kDialCentreX + 0.5, kDialCentreY + 0.5);

// Rings around the dial, as horizontal and vertical radii.
constexpr double kChapterOuterX = 121, kChapterOuterY = 67;
constexpr double kBezelX = 128, kBezelY = 70;
constexpr double kCaseX = 137, kCaseY = 81;
constexpr double kMinuteDotX = 103.3, kMinuteDotY = 52.9;

// The recessed window around the digital time, which the program prints centred in
// x 116..255, y 284..315.
const QRectF kReadoutWindow(103.5, 284.5, 164, 33);

const QColor kBrassLight(236, 200, 120);
const QColor kBrass(176, 136, 66);
const QColor kBrassDark(92, 66, 30);
const QColor kNumeral(244, 222, 160);

QPointF onOval(double angle, double radiusX, double radiusY) {
    return {kCentre.x() + radiusX * std::sin(angle), kCentre.y() - radiusY * std::cos(angle)};
}

QRectF ovalRect(double radiusX, double radiusY) {
    return {kCentre.x() - radiusX, kCentre.y() - radiusY, 2 * radiusX, 2 * radiusY};
}

QPainterPath ovalPath(double radiusX, double radiusY) {
    QPainterPath path;
    path.addEllipse(ovalRect(radiusX, radiusY));
    return path;
}

void paintBackdrop(QPainter& painter) {
    // A faint glow behind the clock that fades to black at the edges and the title.
    QRadialGradient glow(QPointF(185, 250), 230);
    glow.setColorAt(0.0, QColor(22, 26, 44));
    glow.setColorAt(0.55, QColor(10, 12, 22));
    glow.setColorAt(1.0, QColor(0, 0, 0));
    painter.fillRect(QRectF(0, 0, kWidth, kHeight), glow);
}

// A sparse, dim night sky in the corners the window leaves free. The places come from
// a fixed sequence so every run draws the same sky.
void paintStars(QPainter& painter) {
    const QRectF keepClear[] = {
        QRectF(0, 0, kWidth, 44),       // title letters
        QRectF(0, 112, 62, 70),         // sensor caption and flag
        QRectF(318, 112, kWidth, 140),  // action caption and buttons
        QRectF(40, 120, 290, 240),      // the clock and the desk
        QRectF(300, 40, 64, 60),        // the moon
    };
    std::uint32_t state = 20240601;
    const auto next = [&state]() {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / static_cast<double>(1u << 24);
    };
    painter.setPen(Qt::NoPen);
    for (int star = 0; star < 70; ++star) {
        const QPointF where(8 + next() * (kWidth - 16), 8 + next() * (kHeight - 40));
        const double brightness = next();
        bool clear = true;
        for (const QRectF& area : keepClear) {
            clear = clear && !area.contains(where);
        }
        if (!clear) {
            continue;
        }
        const int level = 70 + static_cast<int>(brightness * brightness * 150);
        painter.setBrush(QColor(level, level, std::min(255, level + 30)));
        painter.drawEllipse(where, 0.55 + 0.5 * brightness, 0.55 + 0.5 * brightness);
    }
}

// A thin crescent moon high on the right, with a faint halo.
void paintMoon(QPainter& painter) {
    const QPointF centre(336, 72);
    QRadialGradient halo(centre, 26);
    halo.setColorAt(0.0, QColor(120, 120, 90, 60));
    halo.setColorAt(1.0, QColor(0, 0, 0, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(halo);
    painter.drawEllipse(centre, 26, 26);
    QPainterPath disc;
    disc.addEllipse(centre, 10, 10);
    QPainterPath shadow;
    shadow.addEllipse(centre + QPointF(-5, -3), 9.5, 9.5);
    painter.setBrush(QColor(232, 220, 160));
    painter.drawPath(disc - shadow);
}

void paintDesk(QPainter& painter) {
    const QRectF desk(6, 322, kWidth - 12, kHeight - 328);
    QLinearGradient wood(desk.topLeft(), desk.bottomLeft());
    wood.setColorAt(0.0, QColor(52, 34, 22));
    wood.setColorAt(0.25, QColor(30, 19, 12));
    wood.setColorAt(1.0, QColor(8, 5, 3));
    painter.fillRect(desk, wood);
    // Faint grain running along the desk.
    painter.setBrush(Qt::NoBrush);
    const double grainRows[] = {326.5, 330.5, 335.5, 339.5, 344.5};
    for (int row = 0; row < 5; ++row) {
        QPainterPath grain;
        grain.moveTo(desk.left(), grainRows[row]);
        for (double x = desk.left(); x <= desk.right(); x += 4) {
            grain.lineTo(x, grainRows[row] + 0.8 * std::sin(x / (23.0 + 7 * row) + row));
        }
        painter.setPen(QPen(QColor(90, 60, 38, 34 - 5 * row), 1));
        painter.drawPath(grain);
    }
    // The lit front edge of the desk top.
    painter.setPen(QPen(QColor(96, 66, 40), 1));
    painter.drawLine(QPointF(6, 322.5), QPointF(kWidth - 6, 322.5));
    // The clock's soft shadow on the desk.
    QRadialGradient shadow(QPointF(185.5, 327), 110);
    shadow.setColorAt(0.0, QColor(0, 0, 0, 200));
    shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
    painter.save();
    painter.translate(185.5, 327);
    painter.scale(1.0, 0.12);
    painter.translate(-185.5, -327);
    painter.fillRect(QRectF(60, 200, 250, 260), shadow);
    painter.restore();
}

void paintFrame(QPainter& painter) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kBrassDark, 1.5));
    painter.drawRoundedRect(QRectF(2.5, 2.5, kWidth - 5, kHeight - 5), 10, 10);
    painter.setPen(QPen(QColor(44, 34, 20), 1));
    painter.drawRoundedRect(QRectF(5.5, 5.5, kWidth - 11, kHeight - 11), 8, 8);
}

void paintPlinth(QPainter& painter) {
    const QRectF plinth(93.5, 262.5, 184, 56);
    QLinearGradient body(plinth.topLeft(), plinth.bottomLeft());
    body.setColorAt(0.0, QColor(58, 54, 66));
    body.setColorAt(1.0, QColor(22, 20, 26));
    painter.setPen(QPen(kBrassDark, 1));
    painter.setBrush(body);
    painter.drawRoundedRect(plinth, 5, 5);
    // A brass base plate under the plinth, resting on the desk.
    const QRectF base(87.5, 317.5, 196, 5);
    QLinearGradient brass(base.topLeft(), base.bottomLeft());
    brass.setColorAt(0.0, kBrassLight);
    brass.setColorAt(1.0, kBrassDark);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brass);
    painter.drawRoundedRect(base, 2, 2);
}

void paintCase(QPainter& painter) {
    QLinearGradient lacquer(QPointF(0, kCentre.y() - kCaseY), QPointF(0, kCentre.y() + kCaseY));
    lacquer.setColorAt(0.0, QColor(70, 64, 80));
    lacquer.setColorAt(0.5, QColor(38, 34, 46));
    lacquer.setColorAt(1.0, QColor(20, 18, 24));
    painter.setPen(QPen(kBrassDark, 1.2));
    painter.setBrush(lacquer);
    painter.drawEllipse(ovalRect(kCaseX, kCaseY));
    // The moonlight's sheen on the upper lacquer: a round glow squashed flat.
    const QPointF sheenCentre(kCentre.x(), kCentre.y() - kCaseY + 6);
    QRadialGradient sheen(sheenCentre, 90);
    sheen.setColorAt(0.0, QColor(255, 255, 255, 46));
    sheen.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.save();
    painter.setClipPath(ovalPath(kCaseX - 1, kCaseY - 1));
    painter.translate(sheenCentre);
    painter.scale(1.0, 0.22);
    painter.setPen(Qt::NoPen);
    painter.setBrush(sheen);
    painter.translate(-sheenCentre);
    painter.drawEllipse(sheenCentre, 90, 90);
    painter.restore();
}

void paintBezel(QPainter& painter) {
    // Polished brass, lit from above.
    QLinearGradient brass(QPointF(0, kCentre.y() - kBezelY), QPointF(0, kCentre.y() + kBezelY));
    brass.setColorAt(0.0, kBrassLight);
    brass.setColorAt(0.45, kBrass);
    brass.setColorAt(1.0, kBrassDark);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brass);
    painter.drawPath(ovalPath(kBezelX, kBezelY) - ovalPath(kChapterOuterX, kChapterOuterY));
}

void paintChapterRing(QPainter& painter) {
    // Deep night-blue enamel between two thin brass lines.
    QRadialGradient enamel(kCentre, kChapterOuterX);
    enamel.setColorAt(0.0, QColor(10, 16, 40));
    enamel.setColorAt(1.0, QColor(18, 28, 66));
    painter.setPen(Qt::NoPen);
    painter.setBrush(enamel);
    painter.drawPath(ovalPath(kChapterOuterX, kChapterOuterY) -
                     ovalPath(kDialRadiusX, kDialRadiusY));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kBrass, 1.2));
    painter.drawEllipse(ovalRect(kDialRadiusX + 0.6, kDialRadiusY + 0.6));
    painter.setPen(QPen(kBrassDark, 1.0));
    painter.drawEllipse(ovalRect(kChapterOuterX - 0.5, kChapterOuterY - 0.5));
}

void paintMinuteDots(QPainter& painter) {
    painter.setPen(Qt::NoPen);
    for (int minute = 0; minute < 60; ++minute) {
        const double angle = minute * 2 * std::numbers::pi / 60;
        const bool hour = minute % 5 == 0;
        painter.setBrush(hour ? kBrassLight : QColor(150, 128, 86));
        const double radius = hour ? 1.3 : 0.8;
        painter.drawEllipse(onOval(angle, kMinuteDotX, kMinuteDotY), radius, radius);
    }
}

// True when no point of the box's outline lies inside the oval.
bool clearOfOval(const QRectF& box, double radiusX, double radiusY) {
    constexpr int steps = 24;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const QPointF points[] = {
            {box.left() + t * box.width(), box.top()},
            {box.left() + t * box.width(), box.bottom()},
            {box.left(), box.top() + t * box.height()},
            {box.right(), box.top() + t * box.height()},
        };
        for (const QPointF& point : points) {
            const double dx = (point.x() - kCentre.x()) / radiusX;
            const double dy = (point.y() - kCentre.y()) / radiusY;
            if (dx * dx + dy * dy < 1.0) {
                return false;
            }
        }
    }
    return true;
}

void paintNumerals(QPainter& painter) {
    QFont font("DejaVu Sans");
    font.setBold(true);
    font.setStretch(QFont::SemiCondensed);
    font.setPixelSize(12);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kNumeral);
    // Each numeral moves out along its hour's direction until it keeps a small gap from
    // the minute track; on this flat oval a fixed radius would crowd the diagonals.
    constexpr double gap = 2.2;
    for (int hour = 1; hour <= 12; ++hour) {
        QPainterPath numeral;
        numeral.addText(0, 0, font, QString::number(hour));
        const QRectF glyphs = numeral.boundingRect();
        const double angle = hour * 2 * std::numbers::pi / 12;
        QPointF where;
        for (double scale = 1.0; scale < 1.4; scale += 0.005) {
            where = onOval(angle, kMinuteDotX * scale, kMinuteDotY * scale);
            QRectF box = glyphs.translated(where - glyphs.center());
            if (clearOfOval(box, kMinuteDotX + gap, kMinuteDotY + gap)) {
                break;
            }
        }
        numeral.translate(where - glyphs.center());
        painter.drawPath(numeral);
    }
}

void paintReadoutWindow(QPainter& painter) {
    painter.setPen(QPen(kBrassDark, 1));
    painter.setBrush(QColor(0, 0, 0));
    painter.drawRoundedRect(kReadoutWindow, 4, 4);
}

// Everything inside the dial's rim line becomes pure black, whatever the
// smoothing of the rings left behind.
void blackenDial(QImage& face) {
    const double innerX = kDialRadiusX - 0.5;
    const double innerY = kDialRadiusY - 0.5;
    for (int y = kDialCentreY - kDialRadiusY; y <= kDialCentreY + kDialRadiusY; ++y) {
        for (int x = kDialCentreX - kDialRadiusX; x <= kDialCentreX + kDialRadiusX; ++x) {
            const double dx = (x - kDialCentreX) / innerX;
            const double dy = (y - kDialCentreY) / innerY;
            if (dx * dx + dy * dy < 1.0) {
                face.setPixelColor(x, y, kBlack);
            }
        }
    }
}

}  // namespace

QImage facePicture() {
    QImage face(kWidth, kHeight, QImage::Format_RGB32);
    face.fill(kBlack);
    QPainter painter(&face);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBackdrop(painter);
    paintStars(painter);
    paintMoon(painter);
    paintFrame(painter);
    paintDesk(painter);
    paintPlinth(painter);
    paintCase(painter);
    paintBezel(painter);
    paintChapterRing(painter);
    paintMinuteDots(painter);
    paintNumerals(painter);
    paintReadoutWindow(painter);
    painter.end();
    blackenDial(face);
    return face;
}

}  // namespace artwork
