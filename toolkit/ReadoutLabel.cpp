// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ReadoutLabel.h"

#include <QAccessible>
#include <QBitmap>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <utility>

namespace horatell::toolkit {

ReadoutLabel::ReadoutLabel(QWidget* parent) : QLabel(parent) {
    // The readout paints every pixel of its box in its background colour, so nothing
    // beneath it is repainted and its characters are copied, not blended.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ReadoutLabel::coverOnlyPlainBackground(const QImage& beneath) {
    ensurePolished();  // the style sheet sets the background colour
    const QRgb plain = palette().color(backgroundRole()).rgb();
    // The bits set in this mask are those of the plain pixels: the region it makes.
    const QImage plainPixels =
        beneath.convertToFormat(QImage::Format_RGB32).createMaskFromColor(plain, Qt::MaskOutColor);
    setMask(QRegion(QBitmap::fromImage(plainPixels)));
}

void ReadoutLabel::setCaption(const QString& caption) {
    if (caption_ && *caption_ == caption) {
        return;
    }
    // Digits share one width: the fit changes only when something else in the caption
    // does (its length, or AM turning to PM).
    const auto shape = [](QString text) {
        for (QChar& character : text) {
            if (character.isDigit()) {
                character = QLatin1Char('0');
            }
        }
        return text;
    };
    const bool refit = !caption_ || shape(*caption_) != shape(caption);
    const std::optional<QString> before = std::exchange(caption_, caption);
    if (refit) {
        fitFont();
        update();
    } else {
        // Usually one or two digits change: only their boxes are painted and sent to the
        // display server, not the whole readout.
        update(changedSpan(*before));
    }
    // Only while a screen reader listens: otherwise the tick costs nothing more.
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

const ReadoutLabel::Glyph& ReadoutLabel::glyph(QChar character) {
    const qreal ratio = devicePixelRatioF();
    if (ratio != glyphRatio_) {
        glyphs_.clear();
        glyphRatio_ = ratio;
    }
    auto found = glyphs_.find(character);
    if (found == glyphs_.end()) {
        const QFontMetrics metrics(font());
        const QString text(character);
        Glyph made;
        made.advance = metrics.horizontalAdvance(text);
        made.picture = QPixmap(QSize(made.advance, metrics.height()) * ratio);
        made.picture.setDevicePixelRatio(ratio);
        made.picture.fill(palette().color(backgroundRole()));
        QPainter painter(&made.picture);
        painter.setFont(font());
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(0, metrics.ascent(), text);
        found = glyphs_.insert(character, std::move(made));
    }
    return *found;
}

QRect ReadoutLabel::changedSpan(const QString& before) {
    int x = (width() - captionWidth()) / 2;
    int left = width();
    int right = 0;
    for (qsizetype at = 0; at < caption_->size(); ++at) {
        const int advance = glyph(caption_->at(at)).advance;
        if (at >= before.size() || before.at(at) != caption_->at(at)) {
            left = std::min(left, x);
            right = std::max(right, x + advance);
        }
        x += advance;
    }
    return left < right ? QRect(left, 0, right - left, height()) : QRect();
}

int ReadoutLabel::captionWidth() {
    int width = 0;
    for (const QChar character : *caption_) {
        width += glyph(character).advance;
    }
    return width;
}

void ReadoutLabel::fitFont() {
    if (!designFont_) {
        designFont_ = font();
    }
    QFont fitted = *designFont_;
    const int wanted = QFontMetrics(fitted).horizontalAdvance(*caption_);
    if (wanted > width() && fitted.pixelSize() > 0) {
        fitted.setPixelSize(std::max(8, fitted.pixelSize() * width() / wanted));
    }
    if (fitted != font()) {
        setFont(fitted);
    }
}

void ReadoutLabel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(backgroundRole()));
    if (!caption_) {
        painter.end();
        QLabel::paintEvent(event);
        return;
    }
    const QFontMetrics metrics(font());
    int x = (width() - captionWidth()) / 2;
    const int top = (height() - metrics.height()) / 2;
    for (const QChar character : *caption_) {
        const Glyph& drawn = glyph(character);
        painter.drawPixmap(x, top, drawn.picture);
        x += drawn.advance;
    }
}

void ReadoutLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::StyleChange) {
        glyphs_.clear();
    }
}

}  // namespace horatell::toolkit
