// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QtTest>
#include <set>
#include <utility>
#include <vector>

#include "AnalogClock.h"
#include "Colour.h"
#include "PictureBox.h"
#include "TimeOfDay.h"

using namespace horatell;

namespace {

// Passes every call on to the real picture box and counts the lines in each colour.
class CountingCanvas : public toolkit::Canvas {
public:
    // Keeps a reference to the inner canvas, so that canvas must outlive this wrapper. Every call
    // is forwarded unchanged, so the picture box still ends up with the real drawing.
    explicit CountingCanvas(toolkit::Canvas& inner) : inner_(inner) {}
    // Counts the line under its colour before forwarding it. On the black face, a line in colour 0
    // is how a hand gets erased.
    void line(int x1, int y1, int x2, int y2, toolkit::Rgb colour) override {
        ++lines[colour];
        inner_.line(x1, y1, x2, y2, colour);
    }
    void circle(int x, int y, double radius, toolkit::Rgb colour) override {
        ++circles;
        inner_.circle(x, y, radius, colour);
    }
    void clear() override { inner_.clear(); }
    // Checks contains() first because std::map::at throws when no black line was drawn.
    int blackLines() const { return lines.contains(0) ? lines.at(0) : 0; }
    // Sums the counts of every colour except black, giving the lines that drew a hand rather than
    // erased one.
    int drawnLines() const {
        int total = 0;
        for (const auto& [colour, count] : lines) {
            total += colour == 0 ? 0 : count;
        }
        return total;
    }
    // Keyed by colour. erasesOnlyWhatMoved clears this map after its first tick so only the second
    // tick is counted.
    std::map<toolkit::Rgb, int> lines;
    int circles = 0;

private:
    toolkit::Canvas& inner_;
};

// A black face the size of the real one.
std::unique_ptr<toolkit::PictureBox> blackFace() {
    auto face = std::make_unique<toolkit::PictureBox>();
    // Same size as the real face, so hand tips and the centre at (185, 213) land on the same
    // pixels.
    face->resize(364, 355);
    face->setBackColor(Qt::black);
    return face;
}

// Builds a fresh time, face and clock and ticks once, so each call is independent. This lets whole
// images from different paths be compared.
QImage drawnAt(const QString& timeText) {
    toolkit::SettableTimeOfDay time;
    // QTime::fromString with "HH:mm:ss" expects 24-hour text; the clock then receives the hour,
    // minute and second separately.
    const QTime t = QTime::fromString(timeText, "HH:mm:ss");
    time.set(t.hour(), t.minute(), t.second());
    auto face = blackFace();
    horatell::clock::AnalogClock clock(time, *face);
    clock.tick();
    return face->surface();
}

toolkit::Rgb pixelAt(const QImage& image, int x, int y) {
    // Masks off the alpha byte so the pixel compares equal to the 24-bit toolkit::Rgb constants.
    return image.pixel(x, y) & 0xFFFFFF;
}

// Bresenham with both ends, as the picture box draws.
std::vector<std::pair<int, int>> linePixels(int x1, int y1, int x2, int y2) {
    std::vector<std::pair<int, int>> pixels;
    // dy is kept negative so that one error term serves both axes. For (185, 213) to (235, 213):
    // dx = 50, dy = 0 and error starts at 50.
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        pixels.emplace_back(x1, y1);
        // The end point is pushed before the loop breaks, so both ends are included. The example
        // above yields 51 pixels.
        if (x1 == x2 && y1 == y2) break;
        const int e2 = 2 * error;
        // Both this step and the next can fire in one pass, which makes a diagonal move.
        if (e2 >= dy) {
            error += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            error += dx;
            y1 += sy;
        }
    }
    return pixels;
}

}  // namespace

class TestAnalogClock : public QObject {
    Q_OBJECT
private slots:
    void handTipsOnScreen_data();
    void handTipsOnScreen();
    void hubRing();
    void hourHandLinesAtThree();
    void steppedValues_data();
    void steppedValues();
    void erasesOnlyWhatMoved_data();
    void erasesOnlyWhatMoved();
    void lateOrBackwardTickLeavesNoStaleHand_data();
    void lateOrBackwardTickLeavesNoStaleHand();
    void twelveHourDial();
};

// Each row gives, for a time, one pixel on each hand that must carry that hand's colour.
void TestAnalogClock::handTipsOnScreen_data() {
    QTest::addColumn<QString>("time");
    QTest::addColumn<QPoint>("hourTip");
    QTest::addColumn<QPoint>("minuteTip");
    QTest::addColumn<QPoint>("secondTip");
    QTest::newRow("03:00:00") << "03:00:00" << QPoint(235, 213) << QPoint(185, 173)
                              << QPoint(185, 168);
    QTest::newRow("10:23:45") << "10:23:45" << QPoint(147, 197) << QPoint(234, 245)
                              << QPoint(95, 213);
    QTest::newRow("12:00:00") << "12:00:00" << QPoint(185, 188) << QPoint(185, 173)
                              << QPoint(185, 168);
    // Tips that sit half a pixel from a rounding edge: they move by a pixel when the
    // full turn is taken as another value of 2 pi (the exact one, or 6.2831853).
    QTest::newRow("02:00:10") << "02:00:10" << QPoint(228, 201) << QPoint(186, 173)
                              << QPoint(263, 191);
    QTest::newRow("08:00:40") << "08:00:40" << QPoint(142, 225) << QPoint(191, 173)
                              << QPoint(107, 235);
}

void TestAnalogClock::handTipsOnScreen() {
    QFETCH(QString, time);
    QFETCH(QPoint, hourTip);
    QFETCH(QPoint, minuteTip);
    QFETCH(QPoint, secondTip);
    const QImage face = drawnAt(time);
    // Teal hour, green minute and magenta second hand.
    QCOMPARE(pixelAt(face, hourTip.x(), hourTip.y()), toolkit::Rgb(0x008080));
    QCOMPARE(pixelAt(face, minuteTip.x(), minuteTip.y()), toolkit::Rgb(0x00FF00));
    QCOMPARE(pixelAt(face, secondTip.x(), secondTip.y()), toolkit::Rgb(0xFF00FF));
    // The hub ring around the centre, dark red where no hand crosses it.
    int red = 0;
    // Scans a 9 by 9 box about the centre (185, 213). Hands passing over the ring cover some of
    // its pixels, so only four dark red pixels are required.
    for (int y = 209; y <= 217; ++y)
        for (int x = 181; x <= 189; ++x) red += pixelAt(face, x, y) == toolkit::Rgb(0x800000);
    QVERIFY2(red >= 4, qPrintable(QString("only %1 hub pixels").arg(red)));
}

namespace {
// Passes only the circles on (the hub alone, without the hands over it) and keeps them.
class CirclesOnly : public toolkit::Canvas {
public:
    // Draws circles but drops every line, so the face shows the hub ring alone.
    explicit CirclesOnly(toolkit::Canvas& inner) : inner_(inner) {}
    void line(int, int, int, int, toolkit::Rgb) override {}
    void circle(int x, int y, double radius, toolkit::Rgb colour) override {
        centres.push_back({x, y});
        radii.push_back(radius);
        colours.push_back(colour);
        inner_.circle(x, y, radius, colour);
    }
    void clear() override { inner_.clear(); }
    std::vector<QPoint> centres;
    std::vector<double> radii;
    std::vector<toolkit::Rgb> colours;

private:
    toolkit::Canvas& inner_;
};
}  // namespace

// The hub: one dark red ring about the centre, of radius 5/180 of the dial's 100 pixels,
// a closed ring over x 182..188 and y 210..216.
void TestAnalogClock::hubRing() {
    // 10 * 3600 + 23 * 60 + 45 = 37425 seconds, which is 10:23:45.
    toolkit::SettableTimeOfDay time(10 * 3600 + 23 * 60 + 45);
    auto face = blackFace();
    CirclesOnly hubOnly(*face);
    horatell::clock::AnalogClock clock(time, hubOnly);
    clock.tick();
    QCOMPARE(hubOnly.centres, std::vector<QPoint>{QPoint(185, 213)});
    QCOMPARE(hubOnly.colours, std::vector<toolkit::Rgb>{0x800000});
    QCOMPARE(hubOnly.radii.size(), std::size_t(1));
    // The radius is 100 * 5 / 180 = 500 / 180 = 25 / 9, about 2.78 pixels. QCOMPARE on doubles
    // compares fuzzily.
    QCOMPARE(hubOnly.radii[0], 25.0 / 9.0);
    int ring = 0;
    QRect spanned;
    // Walks the whole surface. Any non-black pixel must be dark red, and together those pixels are
    // counted and bounded.
    for (int y = 0; y < face->surface().height(); ++y) {
        for (int x = 0; x < face->surface().width(); ++x) {
            const toolkit::Rgb pixel = pixelAt(face->surface(), x, y);
            if (pixel == 0) continue;
            QCOMPARE(pixel, toolkit::Rgb(0x800000));
            ++ring;
            spanned |= QRect(x, y, 1, 1);
        }
    }
    // A closed ring of this radius covers 16 pixels within the 7 by 7 box given by spanned.
    QCOMPARE(ring, 16);
    QCOMPARE(spanned, QRect(QPoint(182, 210), QPoint(188, 216)));
}

void TestAnalogClock::hourHandLinesAtThree() {
    const QImage face = drawnAt("03:00:00");
    std::set<std::pair<int, int>> expected;
    // The hour hand at three is expected as the union of lines from the centre and the four
    // corners of the hub's box, each ending at the tip (235, 213).
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{
             {185, 213}, {188, 210}, {182, 216}, {182, 210}, {188, 216}})
        for (const auto& pixel : linePixels(x, y, 235, 213)) expected.insert(pixel);
    std::set<std::pair<int, int>> cyan;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x)
            if (pixelAt(face, x, y) == toolkit::colourNumber(3)) cyan.insert({x, y});
    QCOMPARE(cyan, expected);
}

void TestAnalogClock::steppedValues_data() {
    QTest::addColumn<QString>("time");
    QTest::addColumn<double>("hour");
    QTest::addColumn<double>("minute");
    QTest::addColumn<double>("second");
    // In these rows the hour value moves in ten-minute steps and the minute value in ten-second
    // steps, with the hour taken modulo 12. For example, 15:04:59 gives 3.0 and 4 + 50/60.
    QTest::newRow("10:23:45") << "10:23:45" << 10 + 20 / 60.0 << 23 + 40 / 60.0 << 45.0;
    QTest::newRow("15:04:59") << "15:04:59" << 3.0 << 4 + 50 / 60.0 << 59.0;
    QTest::newRow("00:00:01") << "00:00:01" << 0.0 << 0.0 << 1.0;
}

void TestAnalogClock::steppedValues() {
    QFETCH(QString, time);
    QFETCH(double, hour);
    QFETCH(double, minute);
    QFETCH(double, second);
    toolkit::SettableTimeOfDay clockTime;
    const QTime t = QTime::fromString(time, "HH:mm:ss");
    clockTime.set(t.hour(), t.minute(), t.second());
    auto face = blackFace();
    horatell::clock::AnalogClock clock(clockTime, *face);
    clock.tick();
    QCOMPARE(clock.state().hourValue, hour);
    QCOMPARE(clock.state().minuteValue, minute);
    QCOMPARE(clock.state().secondValue, second);
}

void TestAnalogClock::erasesOnlyWhatMoved_data() {
    QTest::addColumn<QString>("before");  // empty: this is the first tick
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("erased");
    QTest::addColumn<int>("drawn");
    // By these rows, a tick where anything moved redraws all hands as 11 lines. A tick at the same
    // second draws and erases nothing, and so does a first tick at midnight.
    QTest::newRow("second only") << "10:23:40"
                                 << "10:23:41" << 1 << 11;
    QTest::newRow("all three") << "10:24:59"
                               << "10:25:00" << 11 << 11;
    QTest::newRow("first tick 10:23:45") << ""
                                         << "10:23:45" << 11 << 11;
    QTest::newRow("first tick 12:03:05") << ""
                                         << "12:03:05" << 6 << 11;
    QTest::newRow("first tick at midnight") << ""
                                            << "00:00:00" << 0 << 0;
    QTest::newRow("same second again") << "10:23:40"
                                       << "10:23:40" << 0 << 0;
}

void TestAnalogClock::erasesOnlyWhatMoved() {
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, erased);
    QFETCH(int, drawn);
    toolkit::SettableTimeOfDay time;
    auto face = blackFace();
    CountingCanvas counting(*face);
    horatell::clock::AnalogClock clock(time, counting);
    auto setTo = [&](const QString& text) {
        const QTime t = QTime::fromString(text, "HH:mm:ss");
        time.set(t.hour(), t.minute(), t.second());
    };
    // An empty "before" means only one tick is counted. Otherwise the first tick runs and its
    // counts are thrown away.
    if (!before.isEmpty()) {
        setTo(before);
        clock.tick();
        counting.lines.clear();
        counting.circles = 0;
    }
    setTo(after);
    clock.tick();
    QCOMPARE(counting.blackLines(), erased);
    QCOMPARE(counting.drawnLines(), drawn);
    // The hub circle is drawn exactly once on a tick that draws lines, and not at all otherwise.
    QCOMPARE(counting.circles, drawn > 0 ? 1 : 0);
}

// Rows with jumps, lateness, a step back and midnight crossing. The result after all ticks must
// match a fresh clock ticked once at the last time.
void TestAnalogClock::lateOrBackwardTickLeavesNoStaleHand_data() {
    QTest::addColumn<QStringList>("ticks");
    QTest::newRow("late by seven seconds") << QStringList{"10:23:40", "10:23:47"};
    QTest::newRow("late across the hour") << QStringList{"10:59:58", "11:00:04"};
    QTest::newRow("clock set back an hour") << QStringList{"10:23:40", "10:23:41", "09:23:42"};
    QTest::newRow("across midnight") << QStringList{"23:59:59", "00:00:00", "00:00:01"};
}

void TestAnalogClock::lateOrBackwardTickLeavesNoStaleHand() {
    QFETCH(QStringList, ticks);
    toolkit::SettableTimeOfDay time;
    auto face = blackFace();
    horatell::clock::AnalogClock clock(time, *face);
    for (const QString& text : ticks) {
        const QTime t = QTime::fromString(text, "HH:mm:ss");
        time.set(t.hour(), t.minute(), t.second());
        clock.tick();
    }
    // Compares whole images, so any hand left behind by an earlier tick fails the test.
    QCOMPARE(face->surface(), drawnAt(ticks.last()));
}

void TestAnalogClock::twelveHourDial() {
    // 13:00 and 01:00 must give identical images, showing the dial uses twelve hours.
    QCOMPARE(drawnAt("13:00:00"), drawnAt("01:00:00"));
}

QTEST_MAIN(TestAnalogClock)
#include "test_analog_clock.moc"
