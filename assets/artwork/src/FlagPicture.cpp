// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A small Swedish flag: blue with a yellow cross, proportions 5:2:9 by 4:2:4.

#include <QPainter>

#include "Artwork.h"

namespace artwork {

QImage flagPicture() {
    QImage image(32, 20, QImage::Format_RGB32);
    image.fill(QColor(0, 106, 167));
    QPainter painter(&image);
    const QColor yellow(254, 204, 2);
    painter.fillRect(10, 0, 4, 20, yellow);
    painter.fillRect(0, 8, 32, 4, yellow);
    return image;
}

}  // namespace artwork
