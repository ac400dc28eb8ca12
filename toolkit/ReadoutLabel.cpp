#include "ReadoutLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace toolkit {

ReadoutLabel::ReadoutLabel(QWidget* parent) : QLabel(parent) {}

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
    caption_ = caption;
    if (refit) {
        fitFont();
    }
    update();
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
        const QRect bounds = metrics.boundingRect(text);
        // Room for glyphs that reach past their advance on either side.
        const int margin = std::max({0, -bounds.left(), bounds.right() - made.advance + 1});
        made.picture = QPixmap(QSize(made.advance + 2 * margin, metrics.height()) * ratio);
        made.picture.setDevicePixelRatio(ratio);
        made.picture.fill(Qt::transparent);
        QPainter painter(&made.picture);
        painter.setFont(font());
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(margin, metrics.ascent(), text);
        found = glyphs_.insert(character, std::move(made));
    }
    return *found;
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
    if (!caption_) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QFontMetrics metrics(font());
    int x = (width() - captionWidth()) / 2;
    const int top = (height() - metrics.height()) / 2;
    for (const QChar character : *caption_) {
        const Glyph& drawn = glyph(character);
        const int margin =
            static_cast<int>((drawn.picture.deviceIndependentSize().width() - drawn.advance) / 2);
        painter.drawPixmap(x - margin, top, drawn.picture);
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

}  // namespace toolkit
