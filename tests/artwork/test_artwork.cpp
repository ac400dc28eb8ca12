// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Checks the window's pictures in assets/artwork against what the window relies on:
// their sizes, the pixel-exact music panel parts, a face that stays black wherever a
// hand can be drawn and erased, and an icon in the classic sixteen colours.

#include <QFile>
#include <QImage>
#include <QSet>
#include <QXmlStreamReader>
#include <QtTest>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace {

// Each test loads a picture from assets/artwork under the directory named by HORATELL_SOURCE_DIR
// and holds it to fixed expectations: sizes from a data table, whole-picture equality against
// images built here with imageFrom, colour rules for marked regions, and rules on transparency or
// palette. The hand test rebuilds every line a hand can take with its own Bresenham walk, marks a
// 7 by 7 square around each line pixel, then requires black under every mark. The SVG test parses
// the icon with QXmlStreamReader and counts shape elements. Each _data slot feeds the slot of the
// same name row by row.
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kDarkRed = qRgb(170, 0, 0);
const QRgb kGrey = qRgb(85, 85, 85);
const QRgb kLightGreen = qRgb(85, 255, 85);
const QRgb kLightRed = qRgb(255, 85, 85);
const QRgb kYellow = qRgb(255, 255, 85);

// When HORATELL_SOURCE_DIR is unset the prefix is empty, so the path starts at "/assets/artwork/";
// loads then fail, and the size test prints the full path it tried.
QString artworkPath(const QString& name) {
    return qEnvironmentVariable("HORATELL_SOURCE_DIR") + "/assets/artwork/" + name;
}

// The QImage file constructor gives a null image when the file cannot be read; firstDifference
// then reports a 0x0 size, and the size test stops on isNull.
QImage loadPicture(const QString& name) {
    return QImage(artworkPath(name));
}

// Format_RGB32 holds no alpha, so every expected picture is fully opaque; colourAt is asked once
// per pixel, row by row.
QImage imageFrom(int width, int height, const std::function<QRgb(int, int)>& colourAt) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, colourAt(x, y));
        }
    }
    return image;
}

// Only red, green and blue are printed, matching comparisons that ignore alpha.
QString colourText(QRgb colour) {
    return QString("(%1,%2,%3)").arg(qRed(colour)).arg(qGreen(colour)).arg(qBlue(colour));
}

// Empty when both pictures match; otherwise where and how they first differ.
QString firstDifference(const QImage& actual, const QImage& expected) {
    // Sizes are checked first so the pixel loop never reads outside the actual picture.
    if (actual.size() != expected.size()) {
        return QString("size %1x%2, expected %3x%4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height());
    }
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            // ORing in 0xff000000 makes alpha count for nothing: a fully clear 0x00000000 pixel
            // becomes 0xff000000 and matches kBlack.
            const QRgb got = actual.pixel(x, y) | 0xff000000u;
            const QRgb want = expected.pixel(x, y) | 0xff000000u;
            if (got != want) {
                return QString("pixel (%1,%2) is %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(colourText(got), colourText(want));
            }
        }
    }
    return {};
}

// Plain coordinates shared by bresenham's result and the hand start points.
struct Pixel {
    int x, y;
};

// Every pixel of the line, both ends included.
std::vector<Pixel> bresenham(int x0, int y0, int x1, int y1) {
    std::vector<Pixel> pixels;
    // dy is kept negative so one error term serves both axes. Trace (0,0) to (2,1): dx 2, dy -1,
    // error 1; the walk yields (0,0), (1,1), (2,1).
    const int dx = std::abs(x1 - x0), stepX = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), stepY = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    // Each pass moves at least one axis toward the end, so the loop always reaches (x1, y1) and
    // returns there.
    while (true) {
        pixels.push_back({x0, y0});
        if (x0 == x1 && y0 == y1) {
            return pixels;
        }
        // Both tests use this doubled value from before either update, so a diagonal step can move
        // x and y together.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y0 += stepY;
        }
    }
}

}  // namespace

// A QtTest class: every private slot is a test case, and a slot ending in _data supplies rows to
// its namesake.
class ArtworkTest : public QObject {
    Q_OBJECT

private slots:
    void picturesHaveTheirSizes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::newRow("face") << "face.png" << QSize(364, 355);
        QTest::newRow("exit") << "exit.png" << QSize(40, 28);
        QTest::newRow("stopit") << "stopit.png" << QSize(34, 28);
        QTest::newRow("music") << "music.png" << QSize(40, 28);
        QTest::newRow("play") << "play.png" << QSize(19, 11);
        QTest::newRow("stop") << "stop.png" << QSize(19, 11);
        QTest::newRow("slider_track") << "slider_track.png" << QSize(84, 10);
        QTest::newRow("slider_knob") << "slider_knob.png" << QSize(5, 10);
        QTest::newRow("equalizer1") << "equalizer1.png" << QSize(15, 40);
        QTest::newRow("equalizer2") << "equalizer2.png" << QSize(95, 40);
        QTest::newRow("volume_scale") << "volume_scale.png" << QSize(102, 21);
        QTest::newRow("volume_head") << "volume_head.png" << QSize(2, 11);
        QTest::newRow("volume_minus") << "volume_minus.png" << QSize(5, 5);
        QTest::newRow("volume_plus") << "volume_plus.png" << QSize(5, 5);
        QTest::newRow("flag") << "flag.png" << QSize(32, 20);
        QTest::newRow("icon32") << "icon32.png" << QSize(32, 32);
        QTest::newRow("icon256") << "icon256.png" << QSize(256, 256);
    }

    void picturesHaveTheirSizes() {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        const QImage picture = loadPicture(name);
        // QVERIFY2 returns from the test on failure, so the size comparison never runs on a null
        // image.
        QVERIFY2(!picture.isNull(), qPrintable("cannot load " + artworkPath(name)));
        QCOMPARE(picture.size(), size);
    }

    void musicPanelPartsArePixelExact_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QImage>("expected");
        // Eighteen dark red bars on odd rows 3 to 37, each spanning x 1 to 13; a grey right edge
        // at x 14 for rows 1 to 37 and a grey row 38 across the full width; all else black,
        // including row 39.
        QTest::newRow("equalizer1") << "equalizer1.png" << imageFrom(15, 40, [](int x, int y) {
            if (y % 2 == 1 && y >= 3 && y <= 37 && x >= 1 && x <= 13) return kDarkRed;
            if (x == 14 && y >= 1 && y <= 37) return kGrey;
            if (y == 38) return kGrey;
            return kBlack;
        });
        // Eleven rungs seven pixels wide start at 8 * rung + 1, so rung 0 covers x 1 to 7 and rung
        // 10 covers x 81 to 87, drawn on the 19 even rows 2 to 38. Grey runs down x 88 for rows 0
        // to 38 and along row 39 up to x 88; columns 89 to 94 stay black.
        QTest::newRow("equalizer2") << "equalizer2.png" << imageFrom(95, 40, [](int x, int y) {
            for (int rung = 0; rung <= 10; ++rung) {
                const bool onRung = x >= 8 * rung + 1 && x <= 8 * rung + 7;
                if (y % 2 == 0 && y >= 2 && y <= 38 && onRung) return kDarkRed;
            }
            if (x == 88 && y <= 38) return kGrey;
            if (y == 39 && x <= 88) return kGrey;
            return kBlack;
        });
        // Both columns match: black rows 0 to 2, green rows 8 and 9 as on the scale's line, yellow
        // elsewhere.
        QTest::newRow("volume_head") << "volume_head.png" << imageFrom(2, 11, [](int, int y) {
            if (y <= 2) return kBlack;
            return y == 8 || y == 9 ? kLightGreen : kYellow;
        });
        QTest::newRow("volume_minus")
            << "volume_minus.png"
            << imageFrom(5, 5, [](int, int y) { return y == 2 ? kLightRed : kBlack; });
        QTest::newRow("volume_plus")
            << "volume_plus.png"
            << imageFrom(5, 5, [](int x, int y) { return x == 2 || y == 2 ? kLightRed : kBlack; });
    }

    void musicPanelPartsArePixelExact() {
        QFETCH(QString, name);
        QFETCH(QImage, expected);
        // The picture is compared in whatever format it loads as; pixel() still gives a QRgb for
        // each point.
        const QString difference = firstDifference(loadPicture(name), expected);
        QVERIFY2(difference.isEmpty(), qPrintable(name + ": " + difference));
    }

    // The scale's line and the exact boxes of its four labels; the digits' shapes inside
    // the boxes are free.
    void volumeScaleHasItsLineAndLabels() {
        const QImage scale = loadPicture("volume_scale.png");
        QCOMPARE(scale.size(), QSize(102, 21));
        // left and right give the exact x span a label's red must fill; the found bounds start
        // past any real pixel, so the first red pixel sets them, and a label with no red keeps
        // them and fails the final check.
        struct Label {
            const char* text;
            int left, right;
            int foundLeft = 1000, foundRight = -1, foundTop = 1000, foundBottom = -1;
        };
        Label labels[] = {{"0", 0, 5}, {"5", 30, 35}, {"10", 58, 68}, {"15", 92, 101}};
        for (int y = 0; y < scale.height(); ++y) {
            for (int x = 0; x < scale.width(); ++x) {
                const QRgb colour = scale.pixel(x, y) | 0xff000000u;
                const QString where =
                    QString("(%1,%2) is %3").arg(x).arg(y).arg(colourText(colour));
                // Rows 8 and 9 must be green across the whole width; label boxes only cover rows
                // 14 to 20, so the two never meet.
                if (y == 8 || y == 9) {
                    QVERIFY2(colour == kLightGreen, qPrintable(where + ", expected green"));
                    continue;
                }
                Label* box = nullptr;
                // The label spans do not overlap, so at most one box matches a pixel.
                for (Label& label : labels) {
                    if (y >= 14 && y <= 20 && x >= label.left && x <= label.right) box = &label;
                }
                if (box == nullptr) {
                    QVERIFY2(colour == kBlack, qPrintable(where + ", expected black"));
                    continue;
                }
                QVERIFY2(colour == kBlack || colour == kLightRed,
                         qPrintable(where + ", expected black or red"));
                if (colour == kLightRed) {
                    box->foundLeft = std::min(box->foundLeft, x);
                    box->foundRight = std::max(box->foundRight, x);
                    box->foundTop = std::min(box->foundTop, y);
                    box->foundBottom = std::max(box->foundBottom, y);
                }
            }
        }
        for (const Label& label : labels) {
            const QString found = QString("label %1 spans x %2-%3, y %4-%5")
                                      .arg(label.text)
                                      .arg(label.foundLeft)
                                      .arg(label.foundRight)
                                      .arg(label.foundTop)
                                      .arg(label.foundBottom);
            // Red must touch all four box edges: for "10" there must be red at x 58 and x 68 and
            // on rows 14 and 20.
            QVERIFY2(label.foundLeft == label.left && label.foundRight == label.right &&
                         label.foundTop == 14 && label.foundBottom == 20,
                     qPrintable(found));
        }
    }

    // The window erases a hand by drawing it again in black, so every pixel near any
    // line a hand can take must already be black.
    void faceIsBlackWhereHandsCanBeDrawn() {
        // Converting puts every pixel read in one format before comparison.
        const QImage face = loadPicture("face.png").convertToFormat(QImage::Format_RGB32);
        QCOMPARE(face.size(), QSize(364, 355));
        struct Hand {
            double radiusX, radiusY;
            int positions;  // angles per full turn
            int offset;     // line starts also at (±offset, ±offset) from the centre
        };
        // 144 hour angles, 360 minute angles and 60 second angles; the hour and minute hands also
        // start four offset lines at the corners of a small square around the centre.
        const Hand hands[] = {
            {50, 25, 12 * 12, 3},  // hours in twelfths
            {80, 40, 60 * 6, 2},   // minutes in sixths
            {90, 45, 60, 0},       // whole seconds
        };
        std::vector<bool> nearHand(face.width() * face.height(), false);
        int handLines = 0;
        for (const Hand& hand : hands) {
            for (int position = 0; position < hand.positions; ++position) {
                // Angle 0 points straight up, and y is subtracted because picture rows grow
                // downward. floor(0.5 + v) rounds halves up: minute position 90 gives angle pi/2
                // and a tip at (265, 213).
                const double angle = position * 2 * std::numbers::pi / hand.positions;
                const int tipX =
                    185 + static_cast<int>(std::floor(0.5 + hand.radiusX * std::sin(angle)));
                const int tipY =
                    213 - static_cast<int>(std::floor(0.5 + hand.radiusY * std::cos(angle)));
                // (185, 213) is the centre every hand line starts from.
                std::vector<Pixel> starts{{185, 213}};
                if (hand.offset > 0) {
                    for (int sx : {-1, 1}) {
                        for (int sy : {-1, 1}) {
                            starts.push_back({185 + sx * hand.offset, 213 + sy * hand.offset});
                        }
                    }
                }
                for (const Pixel& start : starts) {
                    ++handLines;
                    for (const Pixel& p : bresenham(start.x, start.y, tipX, tipY)) {
                        // Each line pixel marks a 7 by 7 square, clipped to the picture.
                        for (int y = p.y - 3; y <= p.y + 3; ++y) {
                            for (int x = p.x - 3; x <= p.x + 3; ++x) {
                                if (x >= 0 && y >= 0 && x < face.width() && y < face.height()) {
                                    nearHand[y * face.width() + x] = true;
                                }
                            }
                        }
                    }
                }
            }
        }
        // 144 × 5 starts + 360 × 5 + 60 × 1 gives 2580 lines, confirming the offset starts were
        // all generated.
        QCOMPARE(handLines, 144 * 5 + 360 * 5 + 60);
        int checked = 0;
        for (int y = 0; y < face.height(); ++y) {
            for (int x = 0; x < face.width(); ++x) {
                if (!nearHand[y * face.width() + x]) continue;
                ++checked;
                const QRgb colour = face.pixel(x, y) | 0xff000000u;
                QVERIFY2(colour == kBlack,
                         qPrintable(QString("face pixel (%1,%2) near a hand is %3")
                                        .arg(x)
                                        .arg(y)
                                        .arg(colourText(colour))));
            }
        }
        // The swept area reaches the seconds' oval plus the margin: about 93 x 48 pixels.
        QVERIFY2(checked > 13000, qPrintable(QString::number(checked)));
    }

    // Where the window lays yellow title letters, captions, buttons and the white time,
    // the face must stay dark for them to read.
    void faceStaysDarkUnderTheOverlays_data() {
        QTest::addColumn<QRect>("area");
        // A QRect built from two points includes both corners, matching the inclusive loops below:
        // the title area is 339 by 30 pixels.
        QTest::newRow("title letters") << QRect(QPoint(19, 8), QPoint(357, 37));
        QTest::newRow("sensor caption and flag") << QRect(QPoint(12, 120), QPoint(44, 172));
        QTest::newRow("action caption and buttons") << QRect(QPoint(326, 120), QPoint(362, 246));
        QTest::newRow("digital readout") << QRect(QPoint(116, 284), QPoint(255, 315));
    }

    void faceStaysDarkUnderTheOverlays() {
        QFETCH(QRect, area);
        const QImage face = loadPicture("face.png").convertToFormat(QImage::Format_RGB32);
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb colour = face.pixel(x, y);
                // Dark means no channel above 100, so kGrey at 85 passes while kDarkRed at 170
                // fails.
                QVERIFY2(
                    std::max({qRed(colour), qGreen(colour), qBlue(colour)}) <= 100,
                    qPrintable(
                        QString("face pixel (%1,%2) is %3").arg(x).arg(y).arg(colourText(colour))));
            }
        }
    }

    void smallIconUsesTheSixteenClassicColours() {
        // Sixteen opaque colours; any visible icon pixel must be one of them.
        const QSet<QRgb> palette{
            qRgb(0x00, 0x00, 0x00), qRgb(0x00, 0x00, 0x80), qRgb(0x00, 0x80, 0x00),
            qRgb(0x00, 0x80, 0x80), qRgb(0x80, 0x00, 0x00), qRgb(0x80, 0x00, 0x80),
            qRgb(0x80, 0x80, 0x00), qRgb(0xC0, 0xC0, 0xC0), qRgb(0x80, 0x80, 0x80),
            qRgb(0x00, 0x00, 0xFF), qRgb(0x00, 0xFF, 0x00), qRgb(0x00, 0xFF, 0xFF),
            qRgb(0xFF, 0x00, 0x00), qRgb(0xFF, 0x00, 0xFF), qRgb(0xFF, 0xFF, 0x00),
            qRgb(0xFF, 0xFF, 0xFF)};
        // ARGB32 keeps alpha, so clear pixels can be told apart and skipped.
        const QImage icon = loadPicture("icon32.png").convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(icon.size(), QSize(32, 32));
        QSet<QRgb> used;
        for (int y = 0; y < icon.height(); ++y) {
            for (int x = 0; x < icon.width(); ++x) {
                const QRgb pixel = icon.pixel(x, y);
                // Fully clear pixels may hold any colour; partly clear ones fail below, since
                // alpha must be 255.
                if (qAlpha(pixel) == 0) continue;
                const QString where = QString("icon pixel (%1,%2) alpha %3 colour %4")
                                          .arg(x)
                                          .arg(y)
                                          .arg(qAlpha(pixel))
                                          .arg(colourText(pixel));
                QVERIFY2(qAlpha(pixel) == 255 && palette.contains(pixel | 0xff000000u),
                         qPrintable(where));
                // Only opaque palette pixels reach here, so used counts distinct palette colours.
                used.insert(pixel);
            }
        }
        // A clock needs more than a blot: dial, ring, bezel and hands.
        QVERIFY2(used.size() >= 5, qPrintable(QString::number(used.size())));
    }

    void scalableIconIsWellFormedSvg() {
        QFile file(artworkPath("icon.svg"));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        QXmlStreamReader reader(&file);
        // The first start element must be the svg root in the SVG namespace with a non-empty
        // viewBox.
        QVERIFY(reader.readNextStartElement());
        QCOMPARE(reader.name().toString(), QString("svg"));
        QCOMPARE(reader.namespaceUri().toString(), QString("http://www.w3.org/2000/svg"));
        QVERIFY(!reader.attributes().value("viewBox").isEmpty());
        int shapes = 0;
        // Start elements of the four shape names are counted at any depth; other elements are
        // skipped.
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::StartElement &&
                QStringList{"ellipse", "line", "circle", "rect"}.contains(reader.name())) {
                ++shapes;
            }
        }
        // On a parse error readNext sets atEnd, which ends the loop, so the error is checked here.
        QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
        QVERIFY2(shapes >= 10, qPrintable(QString::number(shapes)));
    }

    // The stop-music key shows its red background through the picture's clear parts.
    void stopMusicPictureIsClearAroundItsSign() {
        const QImage picture = loadPicture("stopit.png").convertToFormat(QImage::Format_ARGB32);
        QVERIFY(picture.hasAlphaChannel());
        // All four corners must be fully clear and the centre fully opaque.
        const int right = picture.width() - 1, bottom = picture.height() - 1;
        for (const QPoint corner :
             {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)}) {
            QCOMPARE(qAlpha(picture.pixel(corner)), 0);
        }
        QCOMPARE(qAlpha(picture.pixel(picture.width() / 2, picture.height() / 2)), 255);
    }
};

// Runs the tests under a QCoreApplication, with no GUI application object.
QTEST_GUILESS_MAIN(ArtworkTest)
#include "test_artwork.moc"
