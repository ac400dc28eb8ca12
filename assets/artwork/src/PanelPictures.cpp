// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The music panel's small parts: crisp pixel art in the panel's few colours.

#include <array>
#include <string_view>

#include "Artwork.h"

namespace artwork {
namespace {

QImage blackImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kBlack);
    return image;
}

// Fills the inclusive pixel span x1..x2, y1..y2.
void fillSpan(QImage& image, int x1, int y1, int x2, int y2, const QColor& colour) {
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            image.setPixelColor(x, y, colour);
        }
    }
}

// Draws rows of '#' marks as pixels with the top-left mark at (left, top).
template <std::size_t Rows>
void stamp(QImage& image, int left, int top, const std::array<std::string_view, Rows>& rows,
           const QColor& colour) {
    for (std::size_t row = 0; row < Rows; ++row) {
        for (std::size_t column = 0; column < rows[row].size(); ++column) {
            if (rows[row][column] == '#') {
                image.setPixelColor(left + static_cast<int>(column), top + static_cast<int>(row),
                                    colour);
            }
        }
    }
}

// Bold 7-pixel digits for the volume scale.
constexpr std::array<std::string_view, 7> kZero{
    ".####.", "##..##", "##..##", "##..##", "##..##", "##..##", ".####.",
};
constexpr std::array<std::string_view, 7> kOne{
    ".##", "###", ".##", ".##", ".##", ".##", ".##",
};
constexpr std::array<std::string_view, 7> kFive{
    "######", "##....", "#####.", "....##", "....##", "##..##", ".####.",
};

}  // namespace

QImage playPicture() {
    QImage image = blackImage(19, 11);
    // A right-pointing triangle, nine rows tall and eight wide, its tip on the middle row.
    constexpr int widths[] = {2, 3, 5, 6, 8, 6, 5, 3, 2};
    for (int row = 0; row < 9; ++row) {
        fillSpan(image, 6, row + 1, 6 + widths[row] - 1, row + 1, kLightGreen);
    }
    return image;
}

QImage stopPicture() {
    QImage image = blackImage(19, 11);
    fillSpan(image, 6, 2, 12, 8, kLightRed);
    return image;
}

QImage sliderTrackPicture() {
    QImage image = blackImage(84, 10);
    // A sunken groove: shadow above, light below, with rounded ends.
    fillSpan(image, 1, 3, 82, 3, kDarkGrey);
    fillSpan(image, 0, 4, 0, 5, kDarkGrey);
    fillSpan(image, 1, 4, 82, 5, QColor(34, 34, 34));
    fillSpan(image, 83, 4, 83, 5, kLightGrey);
    fillSpan(image, 1, 6, 82, 6, kLightGrey);
    // Small ticks at the ends and the middle show the travel.
    for (int x : {1, 41, 82}) {
        fillSpan(image, x, 8, x, 9, kDarkGrey);
    }
    return image;
}

QImage sliderKnobPicture() {
    QImage image = blackImage(5, 10);
    // A raised knob: light upper-left edges, dark lower-right edges.
    fillSpan(image, 0, 0, 4, 9, kLightGrey);
    fillSpan(image, 0, 0, 3, 0, kWhite);
    fillSpan(image, 0, 0, 0, 8, kWhite);
    fillSpan(image, 4, 0, 4, 9, kDarkGrey);
    fillSpan(image, 0, 9, 4, 9, kDarkGrey);
    fillSpan(image, 2, 3, 2, 6, kDarkGrey);
    return image;
}

QImage equalizerColumnPicture() {
    QImage image = blackImage(15, 40);
    for (int y = 3; y <= 37; y += 2) {
        fillSpan(image, 1, y, 13, y, kDarkRed);
    }
    fillSpan(image, 14, 1, 14, 37, kDarkGrey);
    fillSpan(image, 0, 38, 14, 38, kDarkGrey);
    return image;
}

QImage equalizerGridPicture() {
    QImage image = blackImage(95, 40);
    for (int y = 2; y <= 38; y += 2) {
        for (int rung = 0; rung <= 10; ++rung) {
            fillSpan(image, 8 * rung + 1, y, 8 * rung + 7, y, kDarkRed);
        }
    }
    fillSpan(image, 88, 0, 88, 38, kDarkGrey);
    fillSpan(image, 0, 39, 88, 39, kDarkGrey);
    return image;
}

QImage volumeScalePicture() {
    QImage image = blackImage(102, 21);
    fillSpan(image, 0, 8, 101, 9, kLightGreen);
    constexpr int top = 14;
    stamp(image, 0, top, kZero, kLightRed);
    stamp(image, 30, top, kFive, kLightRed);
    // "10" and "15" end flush with their marks; the one is narrow, so it keeps a wider gap.
    stamp(image, 58, top, kOne, kLightRed);
    stamp(image, 63, top, kZero, kLightRed);
    stamp(image, 92, top, kOne, kLightRed);
    stamp(image, 96, top, kFive, kLightRed);
    return image;
}

QImage volumeHeadPicture() {
    QImage image = blackImage(2, 11);
    fillSpan(image, 0, 3, 1, 7, kYellow);
    fillSpan(image, 0, 8, 1, 9, kLightGreen);
    fillSpan(image, 0, 10, 1, 10, kYellow);
    return image;
}

QImage volumeMinusPicture() {
    QImage image = blackImage(5, 5);
    fillSpan(image, 0, 2, 4, 2, kLightRed);
    return image;
}

QImage volumePlusPicture() {
    QImage image = blackImage(5, 5);
    fillSpan(image, 0, 2, 4, 2, kLightRed);
    fillSpan(image, 2, 0, 2, 4, kLightRed);
    return image;
}

}  // namespace artwork
