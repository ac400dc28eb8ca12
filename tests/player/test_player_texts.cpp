// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QtTest>
#include <deque>
#include <tuple>
#include <vector>

#include "Colour.h"
#include "EqualizerFrames.h"
#include "PictureBox.h"
#include "Playlist.h"
#include "RandomSource.h"
#include "TimeValues.h"

using namespace horatell;

namespace {

// Random numbers from a script, so that a frame's levels are known.
class ScriptedRandom : public toolkit::RandomSource {
public:
    // Values are handed out front first, so each test lists its script in the order the frame
    // draws the numbers.
    explicit ScriptedRandom(std::deque<double> values) : values_(std::move(values)) {}
    double next() override {
        // Running past the script marks the test as failed and returns 0 instead of throwing.
        if (values_.empty()) {
            QTest::qFail("more random numbers drawn than scripted", __FILE__, __LINE__);
            return 0;
        }
        const double value = values_.front();
        values_.pop_front();
        return value;
    }
    // Tests check this after a frame to show that every scripted value was drawn.
    bool exhausted() const { return values_.empty(); }

private:
    std::deque<double> values_;
};

using Line = std::tuple<int, int, int, int, toolkit::Rgb>;

// Keeps the lines a frame draws, passing them on to the real meter picture.
class LineLog : public toolkit::Canvas {
public:
    explicit LineLog(toolkit::Canvas& inner) : inner_(inner) {}
    // Each line is logged in draw order and then forwarded, so tests can check both the order of
    // the passes and the final pixels on the inner picture.
    void line(int x1, int y1, int x2, int y2, toolkit::Rgb colour) override {
        lines.emplace_back(x1, y1, x2, y2, colour);
        inner_.line(x1, y1, x2, y2, colour);
    }
    // Any circle counts as a failure, since meter frames are expected to draw only lines.
    void circle(int, int, double, toolkit::Rgb) override { QFAIL("meters draw no circles"); }
    void clear() override {
        // Counting clears lets a test check that one frame wipes the picture exactly once.
        ++clears;
        inner_.clear();
    }
    std::vector<Line> lines;
    int clears = 0;

private:
    toolkit::Canvas& inner_;
};

// r for which round-half-even(span * r + 1) is the level wanted.
double forLevel(int level, double span) {
    // Example: level 21 with span 37 gives 20/37, and 37 * 20/37 + 1 is exactly 21; level 1 gives
    // 0 and level 38 gives 1.
    return (level - 1) / span;
}

// Collects the starting row of each logged line in the given colour, in draw order, so for a bar
// drawn from the bottom up the last entry is its highest row.
std::vector<int> rowsIn(const std::vector<Line>& lines, toolkit::Rgb colour) {
    std::vector<int> rows;
    for (const auto& [x1, y1, x2, y2, c] : lines)
        if (c == colour) rows.push_back(y1);
    return rows;
}

// Takes every second row from the bottom up: rowsDown(37, 9) is 37, 35 and so on down to 9,
// fifteen rows.
std::vector<int> rowsDown(int from, int to) {
    std::vector<int> rows;
    for (int y = from; y >= to; y -= 2) rows.push_back(y);
    return rows;
}

}  // namespace

// Checks the player's text helpers and its two meter frame drawers, with scripted random numbers
// so that each frame's heights are fixed.
class TestPlayerTexts : public QObject {
    Q_OBJECT
private slots:
    void titleFromPath_data();
    void titleFromPath();
    void durationText_data();
    void durationText();
    void timeValuesText_data();
    void timeValuesText();
    void singleBarLevels_data();
    void singleBarLevels();
    void singleBarPeakStaysAboveLevel();
    void multiBarCounts_data();
    void multiBarCounts();
    void multiBarHeights();
    void randomNearOneRoundsUp_data();
    void randomNearOneRoundsUp();
};

void TestPlayerTexts::titleFromPath_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    // Across the rows, underscores and dashes become spaces, the folder and ".Mid" are dropped,
    // and a path under 12 characters gives an empty title.
    QTest::newRow("program folder") << "/opt/horatell/Melodi_ett.Mid"
                                    << "Melodi ett";
    QTest::newRow("swedish letter") << "/home/eva/Musik/Melodi_två.Mid"
                                    << "Melodi två";
    QTest::newRow("no folder, 14 characters") << "Melodi_sju.Mid"
                                              << "Melodi sju";
    QTest::newRow("12 characters") << "/tmp/Mus.Mid"
                                   << "Mus";
    QTest::newRow("11 characters") << "/tmp/Mu.Mid"
                                   << "";
    // "/tmp/Må.Mid" is 11 characters but 12 bytes in UTF-8, so an empty title here shows the limit
    // is measured in characters.
    QTest::newRow("11 characters with å counts characters") << "/tmp/Må.Mid"
                                                            << "";
    QTest::newRow("separator last") << "/some/folder/.Mid"
                                    << "";
    QTest::newRow("dashes") << "/opt/a-b_c-d.Mid"
                            << "a b c d";
}

void TestPlayerTexts::titleFromPath() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    // Path and title pass through std::string via toStdString and fromStdString, which use UTF-8,
    // so the rows with å also test non-ASCII text.
    QCOMPARE(QString::fromStdString(player::titleFromPath(path.toStdString())), title);
}

void TestPlayerTexts::durationText_data() {
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");
    // Under an hour the text is [mm:ss], and from an hour it is [hh:mm:ss]. Fractions round half
    // to even, so 59.5 gives 60 but 58.5 gives 58.
    QTest::newRow("125") << 125.0 << "[02:05]";
    QTest::newRow("125.4") << 125.4 << "[02:05]";
    QTest::newRow("59.5 to even 60") << 59.5 << "[01:00]";
    QTest::newRow("58.5 to even 58") << 58.5 << "[00:58]";
    QTest::newRow("1:02:05") << 3725.0 << "[01:02:05]";
    QTest::newRow("zero") << 0.0 << "[00:00]";
    // Beyond 32 bits of seconds the text holds at the longest it shows, never wrapped.
    QTest::newRow("2^31 - 1") << 2147483647.0 << "[596523:14:07]";
    // The cap of 2147483647 seconds is 596523 hours, 14 minutes and 7 seconds: 596523 * 3600 =
    // 2147482800, leaving 847 = 14 * 60 + 7.
    QTest::newRow("2^31 - 0.5, rounding up past 32 bits") << 2147483647.5 << "[596523:14:07]";
    QTest::newRow("4.5e9, a 40-byte file's length") << 4.5e9 << "[596523:14:07]";
    // Negative and NaN inputs both show as zero.
    QTest::newRow("negative") << -3.0 << "[00:00]";
    QTest::newRow("not a number") << std::nan("") << "[00:00]";
}

void TestPlayerTexts::durationText() {
    QFETCH(double, seconds);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(player::durationText(seconds)), text);
}

void TestPlayerTexts::timeValuesText_data() {
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    // Unlike durationText there are no brackets, and the value goes through splitSeconds first;
    // 32767 = 9 * 3600 + 6 * 60 + 7.
    QTest::newRow("0") << 0 << "00:00";
    QTest::newRow("75") << 75 << "01:15";
    QTest::newRow("599") << 599 << "09:59";
    QTest::newRow("1:02:05") << 3725 << "01:02:05";
    QTest::newRow("32767") << 32767 << "09:06:07";
}

void TestPlayerTexts::timeValuesText() {
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(player::timeValuesText(player::splitSeconds(seconds))), text);
}

void TestPlayerTexts::singleBarLevels_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("topRow");
    // In every row the first scripted number puts the peak at 38, which draws no peak line, so
    // only the level's colour 10 is counted. Levels fill odd rows from 37 up to the level: levels
    // 2 and 3 both stop at row 3 (18 rows), while level 1 reaches row 1 (19 rows).
    QTest::newRow("38 draws nothing") << 38 << 0 << -1;
    QTest::newRow("1 draws 19") << 1 << 19 << 1;
    QTest::newRow("2 draws 18") << 2 << 18 << 3;
    QTest::newRow("3 draws 18") << 3 << 18 << 3;
    QTest::newRow("37 draws 1") << 37 << 1 << 37;
}

void TestPlayerTexts::singleBarLevels() {
    QFETCH(int, level);
    QFETCH(int, lines);
    QFETCH(int, topRow);
    toolkit::PictureBox meter;
    meter.resize(15, 40);
    LineLog log(meter);
    // The first value sets the peak and the second sets the level.
    ScriptedRandom random({forLevel(38, 37), forLevel(level, 37)});
    player::drawSingleBarFrame(log, random);
    QVERIFY(random.exhausted());
    QCOMPARE(log.clears, 1);
    const auto rows = rowsIn(log.lines, toolkit::colourNumber(10));
    QCOMPARE(static_cast<int>(rows.size()), lines);
    // rows.back() is the last light line drawn, which is the top one because the bar is drawn
    // upward from row 37.
    if (lines > 0) QCOMPARE(rows.back(), topRow);
    // Every line, whatever its colour, must be horizontal and span columns 1 to 13.
    for (const auto& [x1, y1, x2, y2, colour] : log.lines) {
        QCOMPARE(x1, 1);
        QCOMPARE(x2, 13);
        QCOMPARE(y1, y2);
    }
}

void TestPlayerTexts::singleBarPeakStaysAboveLevel() {
    toolkit::PictureBox meter;
    meter.resize(15, 40);
    LineLog log(meter);
    // Peak at 9, level at 21: the first pass (green) is drawn wholly before the second.
    ScriptedRandom random({forLevel(9, 37), forLevel(21, 37)});
    player::drawSingleBarFrame(log, random);
    // Green covers rows 37 to 9 (15 lines) and light green covers rows 37 to 21 (9 lines); a green
    // first line shows the green pass starts first.
    QCOMPARE(rowsIn(log.lines, toolkit::colourNumber(2)), rowsDown(37, 9));
    QCOMPARE(rowsIn(log.lines, toolkit::colourNumber(10)), rowsDown(37, 21));
    QCOMPARE(std::get<4>(log.lines.front()), toolkit::colourNumber(2));
    // On screen: light green up to row 21, the green of the peak above it.
    QCOMPARE(meter.surface().pixel(5, 21) & 0xFFFFFF, toolkit::colourNumber(10));
    QCOMPARE(meter.surface().pixel(5, 19) & 0xFFFFFF, toolkit::colourNumber(2));
    QCOMPARE(meter.surface().pixel(5, 7) & 0xFFFFFF, 0u);
}

void TestPlayerTexts::multiBarCounts_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<std::vector<int>>("origins");
    // A frame draws n + 1 bars, so n 0 gives one bar and n 3 gives four; each origin is 8 columns
    // after the one before.
    QTest::newRow("n 0: one bar") << 0 << std::vector<int>{1};
    QTest::newRow("n 3") << 3 << std::vector<int>{1, 9, 17, 25};
    QTest::newRow("n 11: last two share 81")
        << 11 << std::vector<int>{1, 9, 17, 25, 33, 41, 49, 57, 65, 73, 81, 81};
}

void TestPlayerTexts::multiBarCounts() {
    QFETCH(int, n);
    QFETCH(std::vector<int>, origins);
    toolkit::PictureBox meter;
    meter.resize(95, 40);
    LineLog log(meter);
    // The first number sets n through 11 * r, so n / 11.0 gives back n.
    std::deque<double> script{n / 11.0};
    // Each bar takes two numbers, peak then level: 38 * 36/38 + 1 = 37 lights only row 38 in
    // colour 4, and 39 lights nothing in colour 12.
    for (std::size_t bar = 0; bar < origins.size(); ++bar) {
        script.push_back(forLevel(37, 38));  // one line of colour 4
        script.push_back(forLevel(39, 38));  // none of colour 12
    }
    ScriptedRandom random(script);
    player::drawMultiBarFrame(log, random);
    QVERIFY(random.exhausted());
    std::vector<int> drawnOrigins;
    for (const auto& [x1, y1, x2, y2, colour] : log.lines) {
        // Every logged line is 6 columns wide on row 38, with its left end one column past its
        // bar's origin.
        QCOMPARE(x2 - x1, 6);
        QCOMPARE(y1, 38);
        drawnOrigins.push_back(x1 - 1);
    }
    QCOMPARE(drawnOrigins, origins);
}

void TestPlayerTexts::multiBarHeights() {
    toolkit::PictureBox meter;
    meter.resize(95, 40);
    LineLog log(meter);
    // n = 1; bar 0: peak 2 and level 1 (19 lines each); bar 1: peak 39 and level 20.
    ScriptedRandom random(
        {1 / 11.0, forLevel(2, 38), forLevel(1, 38), forLevel(39, 38), forLevel(20, 38)});
    player::drawMultiBarFrame(log, random);
    // Bar 0's peak at 2 fills even rows 38 to 2 in colour 4, and bar 1's peak at 39 adds nothing.
    QCOMPARE(rowsIn(log.lines, toolkit::colourNumber(4)), rowsDown(38, 2));
    auto light = rowsIn(log.lines, toolkit::colourNumber(12));
    // Bar 0's level 1 reaches row 2 (19 lines), and bar 1's level 20 fills rows 38 to 20 (10
    // lines).
    QCOMPARE(light.size(), std::size_t{19 + 10});
    // Where the second pass reaches as high as the first, none of the first shows.
    for (int y = 2; y <= 38; y += 2)
        QCOMPARE(meter.surface().pixel(5, y) & 0xFFFFFF, toolkit::colourNumber(12));
}

void TestPlayerTexts::randomNearOneRoundsUp_data() {
    QTest::addColumn<bool>("multiBar");
    QTest::addColumn<std::vector<double>>("script");
    QTest::addColumn<int>("darkLines");   // the peak's colour (2 or 4)
    QTest::addColumn<int>("lightLines");  // the level's colour (10 or 12)
    // 37 * 0.99 + 1 = 37.63 rounds to 38: nothing lit (truncated, 37 would light a row).
    QTest::newRow("single bar, both 0.99") << false << std::vector<double>{0.99, 0.99} << 0 << 0;
    // 11 * 0.99 = 10.89 rounds to 11: twelve bars, each with one row of its peak and,
    // from 38 * 0.99 + 1 = 38.62 rounded to 39, none of its level.
    std::vector<double> twelveBars{0.99};
    // Each bar takes a peak value that lights one line at row 38, then 0.99 for its level.
    for (int bar = 0; bar < 12; ++bar) {
        twelveBars.push_back(forLevel(37, 38));
        twelveBars.push_back(0.99);
    }
    QTest::newRow("multi bar, 0.99 bars and levels") << true << twelveBars << 12 << 0;
}

void TestPlayerTexts::randomNearOneRoundsUp() {
    QFETCH(bool, multiBar);
    QFETCH(std::vector<double>, script);
    QFETCH(int, darkLines);
    QFETCH(int, lightLines);
    toolkit::PictureBox meter;
    // The widths match the other tests: 95 for multi-bar frames and 15 for the single bar.
    meter.resize(multiBar ? 95 : 15, 40);
    LineLog log(meter);
    ScriptedRandom random(std::deque<double>(script.begin(), script.end()));
    if (multiBar)
        player::drawMultiBarFrame(log, random);
    else
        player::drawSingleBarFrame(log, random);
    QVERIFY(random.exhausted());
    // The colours are given here as literal values, with the dark one for the peak and the light
    // one for the level of each meter kind.
    const toolkit::Rgb dark = multiBar ? 0x800000 : 0x008000;
    const toolkit::Rgb light = multiBar ? 0xFF0000 : 0x00FF00;
    QCOMPARE(int(rowsIn(log.lines, dark).size()), darkLines);
    QCOMPARE(int(rowsIn(log.lines, light).size()), lightLines);
}

// QTEST_MAIN builds a main that runs each private test slot, feeding it the rows from its matching
// _data slot.
QTEST_MAIN(TestPlayerTexts)
#include "test_player_texts.moc"
