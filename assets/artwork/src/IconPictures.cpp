// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window icon in three forms: 32 pixels in the sixteen classic colours, 256 pixels
// smooth, and SVG for the desktop menu. All show the face's clock: an oval head with a
// brass bezel and night-blue ring on a plinth with a digital window, at ten past ten.

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QTextStream>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>

#include "Artwork.h"

namespace artwork {
namespace {

// The large design, in a 256 x 256 box.
constexpr double kCx = 128, kCy = 108;
// The head is four nested ovals, each about twice as wide as tall, painted largest first so each
// smaller one covers the middle of the one before. What stays visible is a rim: the bezel shows as
// a band 6 wide at the sides and 5 tall at top and bottom (116 − 110, 64 − 59).
constexpr double kCaseRx = 124, kCaseRy = 73;
constexpr double kBezelRx = 116, kBezelRy = 64;
constexpr double kRingRx = 110, kRingRy = 59;
constexpr double kDialRx = 91, kDialRy = 45.5;
// These radii fall between the dial (91 × 45.5) and the ring (110 × 59), so the hour marks sit on
// the enamel band.
constexpr double kMarkRx = 100.5, kMarkRy = 52.2;
// The plinth spans y 150..220, but the case reaches down to 108 + 73 = 181 and is drawn later, so
// only the lower part of the plinth shows. The window spans x 74..182, y 188..214, inside that
// lower part.
const QRectF kPlinth(50, 150, 156, 70);
const QRectF kWindow(74, 188, 108, 26);

// Hands at 10:10:35, reaching the face's hand ovals scaled to the dial.
constexpr double kHourAngle = (10 + 10.0 / 60) * 2 * std::numbers::pi / 12;
constexpr double kMinuteAngle = 10 * 2 * std::numbers::pi / 60;
constexpr double kSecondAngle = 35 * 2 * std::numbers::pi / 60;
// Every pair keeps the dial's 2:1 shape. The hour hand is 0.5 of the dial radii (45.5 × 22.75),
// the minute hand 0.8 (72.8 × 36.4) and the second hand 0.9 (81.9 × 40.95).
constexpr double kHourRx = 45.5, kHourRy = 22.75;
constexpr double kMinuteRx = 72.8, kMinuteRy = 36.4;
constexpr double kSecondRx = 81.9, kSecondRy = 40.95;

const QColor kCaseTop(78, 72, 90), kCaseBottom(24, 22, 30);
const QColor kBrassLight(236, 200, 120), kBrass(176, 136, 66), kBrassDark(92, 66, 30);
const QColor kEnamel(20, 32, 74);
const QColor kIvory(244, 222, 160);
const QColor kSecondRed(232, 64, 48);
const QColor kSegment(255, 255, 255);

// Returns the point at the given angle on an oval centred on the head. sin gives x and −cos gives
// y, so angle 0 is straight up. For example, a quarter turn on the mark oval lands at (228.5,
// 108).
QPointF tip(double angle, double radiusX, double radiusY) {
    return {kCx + radiusX * std::sin(angle), kCy - radiusY * std::cos(angle)};
}

// The readout's "10:10" as seven-segment strokes: {x, y, width, height} rectangles.
struct Bar {
    double x, y, w, h;
};
// Each "0" is four bars 12 wide and 18 tall: top, bottom, left side and right side. The colon is
// two 4 × 4 squares. The raster icon and the SVG both read this one table, so their readouts
// always match.
constexpr Bar kDigitBars[] = {
    // 1
    {96, 192, 4, 18},
    // 0
    {106, 192, 12, 4},
    {106, 206, 12, 4},
    {106, 192, 4, 18},
    {114, 192, 4, 18},
    // colon
    {126, 196, 4, 4},
    {126, 203, 4, 4},
    // 1
    {146, 192, 4, 18},
    // 0
    {156, 192, 12, 4},
    {156, 206, 12, 4},
    {156, 192, 4, 18},
    {164, 192, 4, 18},
};
// The plate's top row (219) overlaps the plinth's bottom (220), and the plate is drawn after the
// plinth, so it covers the plinth's lower edge.
const QRectF kBasePlate(42, 219, 172, 8);

// Gives "#rrggbb" with no alpha. Every colour passed in here is opaque, so nothing is lost.
QString hex(const QColor& colour) {
    return colour.name(QColor::HexRgb);
}

// --- The 32-pixel icon: pixel art in the classic sixteen colours. ---

const QColor kPcBlack(0x00, 0x00, 0x00), kPcNavy(0x00, 0x00, 0x80), kPcOlive(0x80, 0x80, 0x00),
    kPcSilver(0xC0, 0xC0, 0xC0), kPcGrey(0x80, 0x80, 0x80), kPcRed(0xFF, 0x00, 0x00),
    kPcYellow(0xFF, 0xFF, 0x00), kPcWhite(0xFF, 0xFF, 0xFF);

// Tests the pixel's middle (x + 0.5, y + 0.5), not its corner. The test uses <=, so a middle lying
// exactly on the rim counts as inside.
bool insideOval(int x, int y, double cx, double cy, double rx, double ry) {
    const double dx = (x + 0.5 - cx) / rx;
    const double dy = (y + 0.5 - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

// Visits every pixel of the image and overwrites it outright, with no blending. A later, smaller
// oval therefore replaces the colour of an earlier one.
void fillOval(QImage& image, double cx, double cy, double rx, double ry, const QColor& colour) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (insideOval(x, y, cx, cy, rx, ry)) {
                image.setPixelColor(x, y, colour);
            }
        }
    }
}

}  // namespace

QImage smallIconPicture() {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const auto dot = [&image](int x, int y, const QColor& colour) {
        image.setPixelColor(x, y, colour);
    };
    QPainter painter(&image);
    // Plinth, brass base plate, and the digital window showing 10:10.
    painter.fillRect(6, 21, 20, 1, kPcSilver);
    painter.fillRect(6, 22, 20, 7, kPcGrey);
    painter.fillRect(8, 22, 16, 7, kPcBlack);
    painter.fillRect(4, 29, 24, 1, kPcYellow);
    painter.fillRect(4, 30, 24, 1, kPcOlive);
    // Each "0" is a 3 × 5 white block with a 1 × 3 black hole. Together with the single-column
    // ones at x 10 and 18 and the colon at x 16, the window reads 10:10 across x 10..22.
    for (int left : {12, 20}) {
        painter.fillRect(left, 23, 3, 5, kPcWhite);
        painter.fillRect(left + 1, 24, 1, 3, kPcBlack);
    }
    painter.fillRect(10, 23, 1, 5, kPcWhite);
    painter.fillRect(18, 23, 1, 5, kPcWhite);
    dot(16, 24, kPcWhite);
    dot(16, 26, kPcWhite);
    painter.end();
    // Head: brass bezel, night-blue ring and black dial as nested pixel ovals.
    const double cx = 16, cy = 11.5;
    // The ovals are drawn after the plinth and reach row 21: at y 21 the value (21.5 − 11.5) /
    // 10.5 is about 0.95. The head therefore sits in front of the plinth's top edge. The olive
    // oval, only about one pixel larger than the yellow one, is left as a dark outline around it.
    fillOval(image, cx, cy, 16, 10.5, kPcOlive);
    fillOval(image, cx, cy, 15.2, 9.7, kPcYellow);
    fillOval(image, cx, cy, 14.2, 8.8, kPcNavy);
    fillOval(image, cx, cy, 11.6, 6.6, kPcBlack);
    // Hour marks: yellow at the quarters, silver between.
    for (auto [x, y] : {std::pair{15, 4}, {16, 4}, {15, 18}, {16, 18}, {3, 11}, {28, 11}}) {
        dot(x, y, kPcYellow);
    }
    for (auto [x, y] :
         {std::pair{9, 4}, {22, 4}, {4, 7}, {27, 7}, {4, 15}, {27, 15}, {9, 18}, {22, 18}}) {
        dot(x, y, kPcSilver);
    }
    // Hands at ten past ten and a red second hand towards seven.
    painter.begin(&image);
    painter.setPen(kPcRed);
    painter.drawLine(15, 12, 11, 16);
    painter.setPen(kPcSilver);
    painter.drawLine(15, 11, 10, 9);
    painter.drawLine(15, 10, 10, 8);
    painter.setPen(kPcWhite);
    painter.drawLine(16, 11, 25, 8);
    painter.drawLine(16, 10, 20, 9);
    painter.end();
    // The hub pixels are set after the painter ends, covering the roots of all three hands.
    dot(15, 11, kPcYellow);
    dot(16, 11, kPcYellow);
    return image;
}

QImage largeIconPicture() {
    QImage image(256, 256, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // The plinth goes first and the head after it, so the head hides the plinth's top. The
    // gradient runs down the plinth's own height.
    QLinearGradient caseShade(0, kPlinth.top(), 0, kPlinth.bottom());
    caseShade.setColorAt(0, kCaseTop);
    caseShade.setColorAt(1, kCaseBottom);
    painter.setPen(QPen(kBrassDark, 3));
    painter.setBrush(caseShade);
    painter.drawRoundedRect(kPlinth, 12, 12);
    QLinearGradient plate(0, kBasePlate.top(), 0, kBasePlate.bottom());
    plate.setColorAt(0, kBrassLight);
    plate.setColorAt(1, kBrassDark);
    painter.setPen(Qt::NoPen);
    painter.setBrush(plate);
    painter.drawRoundedRect(kBasePlate, 3, 3);
    painter.setPen(QPen(kBrassDark, 2));
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(kWindow, 5, 5);
    for (const Bar& bar : kDigitBars) {
        painter.fillRect(QRectF(bar.x, bar.y, bar.w, bar.h), kSegment);
    }

    QLinearGradient head(0, kCy - kCaseRy, 0, kCy + kCaseRy);
    head.setColorAt(0, kCaseTop);
    head.setColorAt(1, kCaseBottom);
    painter.setPen(QPen(kBrassDark, 3));
    painter.setBrush(head);
    painter.drawEllipse(QPointF(kCx, kCy), kCaseRx, kCaseRy);
    QLinearGradient brass(0, kCy - kBezelRy, 0, kCy + kBezelRy);
    brass.setColorAt(0, kBrassLight);
    brass.setColorAt(0.45, kBrass);
    brass.setColorAt(1, kBrassDark);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brass);
    painter.drawEllipse(QPointF(kCx, kCy), kBezelRx, kBezelRy);
    // The enamel and dial ellipses are full ovals painted over the bezel. The bands between them
    // exist only because of this painting order.
    painter.setBrush(kEnamel);
    painter.drawEllipse(QPointF(kCx, kCy), kRingRx, kRingRy);
    painter.setPen(QPen(kBrass, 2.5));
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPointF(kCx, kCy), kDialRx, kDialRy);

    painter.setPen(Qt::NoPen);
    painter.setBrush(kIvory);
    for (int hour = 0; hour < 12; ++hour) {
        // The marks at twelve, three, six and nine (hour % 3 == 0) are larger. Hour 0 lands at
        // (128, 55.8).
        const double radius = hour % 3 == 0 ? 6 : 3.8;
        painter.drawEllipse(tip(hour * 2 * std::numbers::pi / 12, kMarkRx, kMarkRy), radius,
                            radius);
    }

    const QPointF centre(kCx, kCy);
    painter.setPen(QPen(kIvory, 9, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre, tip(kHourAngle, kHourRx, kHourRy));
    painter.setPen(QPen(kIvory, 6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre, tip(kMinuteAngle, kMinuteRx, kMinuteRy));
    painter.setPen(QPen(kSecondRed, 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre, tip(kSecondAngle, kSecondRx, kSecondRy));
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBrassLight);
    // The hub is drawn last, over the roots of the hands.
    painter.drawEllipse(centre, 7, 7);
    return image;
}

// The SVG repeats largeIconPicture shape for shape, in the same order and from the same constants.
// SVG also paints later elements over earlier ones, so a change to one of the two must be made in
// the other too.
QByteArray iconSvg() {
    QString text;
    QTextStream svg(&text);
    // Numbers are written with five significant digits, so a mark x of 215.0356 becomes 215.04.
    svg.setRealNumberPrecision(5);
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
           "viewBox=\"0 0 256 256\">\n"
        << "  <defs>\n";
    // userSpaceOnUse puts y1 and y2 in canvas coordinates, matching the QLinearGradient end points
    // used in the raster icon.
    const auto gradient = [&](const char* id, double top, double bottom,
                              std::initializer_list<std::pair<double, QColor>> stops) {
        svg << "    <linearGradient id=\"" << id
            << "\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"" << top << "\" x2=\"0\" y2=\""
            << bottom << "\">";
        for (const auto& [offset, colour] : stops) {
            svg << "<stop offset=\"" << offset << "\" stop-color=\"" << hex(colour) << "\"/>";
        }
        svg << "</linearGradient>\n";
    };
    gradient("plinth", kPlinth.top(), kPlinth.bottom(), {{0, kCaseTop}, {1, kCaseBottom}});
    gradient("plate", kBasePlate.top(), kBasePlate.bottom(), {{0, kBrassLight}, {1, kBrassDark}});
    gradient("case", kCy - kCaseRy, kCy + kCaseRy, {{0, kCaseTop}, {1, kCaseBottom}});
    gradient("brass", kCy - kBezelRy, kCy + kBezelRy,
             {{0, kBrassLight}, {0.45, kBrass}, {1, kBrassDark}});
    svg << "  </defs>\n";
    svg << "  <rect x=\"" << kPlinth.x() << "\" y=\"" << kPlinth.y() << "\" width=\""
        << kPlinth.width() << "\" height=\"" << kPlinth.height()
        << "\" rx=\"12\" fill=\"url(#plinth)\" stroke=\"" << hex(kBrassDark)
        << "\" stroke-width=\"3\"/>\n";
    svg << "  <rect x=\"" << kBasePlate.x() << "\" y=\"" << kBasePlate.y() << "\" width=\""
        << kBasePlate.width() << "\" height=\"" << kBasePlate.height()
        << "\" rx=\"3\" fill=\"url(#plate)\"/>\n";
    svg << "  <rect x=\"" << kWindow.x() << "\" y=\"" << kWindow.y() << "\" width=\""
        << kWindow.width() << "\" height=\"" << kWindow.height()
        << "\" rx=\"5\" fill=\"#000000\" stroke=\"" << hex(kBrassDark)
        << "\" stroke-width=\"2\"/>\n";
    svg << "  <g fill=\"" << hex(kSegment) << "\">";
    for (const Bar& bar : kDigitBars) {
        svg << "<rect x=\"" << bar.x << "\" y=\"" << bar.y << "\" width=\"" << bar.w
            << "\" height=\"" << bar.h << "\"/>";
    }
    svg << "</g>\n";
    // Every ellipse is centred on the head. The attributes text is inserted as it stands.
    const auto ellipse = [&](double rx, double ry, const QString& attributes) {
        svg << "  <ellipse cx=\"" << kCx << "\" cy=\"" << kCy << "\" rx=\"" << rx << "\" ry=\""
            << ry << "\" " << attributes << "/>\n";
    };
    ellipse(kCaseRx, kCaseRy,
            QString("fill=\"url(#case)\" stroke=\"%1\" stroke-width=\"3\"").arg(hex(kBrassDark)));
    ellipse(kBezelRx, kBezelRy, "fill=\"url(#brass)\"");
    ellipse(kRingRx, kRingRy, QString("fill=\"%1\"").arg(hex(kEnamel)));
    ellipse(kDialRx, kDialRy,
            QString("fill=\"#000000\" stroke=\"%1\" stroke-width=\"2.5\"").arg(hex(kBrass)));
    svg << "  <g fill=\"" << hex(kIvory) << "\">";
    for (int hour = 0; hour < 12; ++hour) {
        const QPointF mark = tip(hour * 2 * std::numbers::pi / 12, kMarkRx, kMarkRy);
        svg << "<circle cx=\"" << mark.x() << "\" cy=\"" << mark.y() << "\" r=\""
            << (hour % 3 == 0 ? 6 : 3.8) << "\"/>";
    }
    svg << "</g>\n";
    const auto hand = [&](double angle, double rx, double ry, const QColor& colour, double width) {
        const QPointF end = tip(angle, rx, ry);
        svg << "  <line x1=\"" << kCx << "\" y1=\"" << kCy << "\" x2=\"" << end.x() << "\" y2=\""
            << end.y() << "\" stroke=\"" << hex(colour) << "\" stroke-width=\"" << width
            << "\" stroke-linecap=\"round\"/>\n";
    };
    hand(kHourAngle, kHourRx, kHourRy, kIvory, 9);
    hand(kMinuteAngle, kMinuteRx, kMinuteRy, kIvory, 6);
    hand(kSecondAngle, kSecondRx, kSecondRy, kSecondRed, 3);
    svg << "  <circle cx=\"" << kCx << "\" cy=\"" << kCy << "\" r=\"7\" fill=\"" << hex(kBrassLight)
        << "\"/>\n";
    svg << "</svg>\n";
    // Writes out what the stream still holds, so that text is complete before it is turned into
    // UTF-8.
    svg.flush();
    return text.toUtf8();
}

}  // namespace artwork
