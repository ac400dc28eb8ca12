// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Each function draws one picture of the clock window; main.cpp names and saves them.

#include <QByteArray>
#include <QColor>
#include <QImage>

namespace artwork {

// The few colours of the music panel, the same ones the window draws its
// equalizer and volume parts with.
inline const QColor kBlack{0, 0, 0};
inline const QColor kDarkRed{170, 0, 0};
inline const QColor kDarkGrey{85, 85, 85};
inline const QColor kLightGrey{170, 170, 170};
inline const QColor kLightGreen{85, 255, 85};
inline const QColor kLightRed{255, 85, 85};
inline const QColor kYellow{255, 255, 85};
inline const QColor kWhite{255, 255, 255};

// Where the window puts the dial; the face leaves its inside black for the hands.
inline constexpr int kDialCentreX = 185;
inline constexpr int kDialCentreY = 213;
inline constexpr int kDialRadiusX = 100;
inline constexpr int kDialRadiusY = 50;

QImage facePicture();

QImage exitPicture();
QImage stopMusicPicture();
QImage musicPicture();

QImage playPicture();
QImage stopPicture();
QImage sliderTrackPicture();
QImage sliderKnobPicture();
QImage equalizerColumnPicture();
QImage equalizerGridPicture();
QImage volumeScalePicture();
QImage volumeHeadPicture();
QImage volumeMinusPicture();
QImage volumePlusPicture();

QImage flagPicture();
QImage smallIconPicture();
QImage largeIconPicture();
QByteArray iconSvg();

}  // namespace artwork
