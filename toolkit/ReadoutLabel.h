// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QLabel>
#include <QPixmap>
#include <optional>

namespace horatell::toolkit {

// The digital readout: a fixed-size label whose caption changes every second. Each
// character is drawn once into a small picture and the caption is put together from
// those, so the second-by-second change costs no text layout or glyph blending. A
// caption wider than the label (a long regional time format) is drawn in a smaller
// font rather than cut off. The readout is opaque: it fills its box with its
// background colour.
class ReadoutLabel : public QLabel {
    Q_OBJECT
public:
    explicit ReadoutLabel(QWidget* parent = nullptr);
    void setCaption(const QString& caption);
    QString caption() const { return caption_ ? *caption_ : text(); }
    // Limits the readout to the pixels where the picture beneath its box has the
    // readout's own background colour. It stays opaque there (nothing beneath is
    // repainted for it), and a frame drawn around the text in the picture stays seen.
    void coverOnlyPlainBackground(const QImage& beneath);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Glyph {
        QPixmap picture;
        int advance = 0;
    };
    const Glyph& glyph(QChar character);
    int captionWidth();
    // The box of the characters in which the caption differs from `before`, a caption of
    // the same shape (the same characters but for digits).
    QRect changedSpan(const QString& before);
    void fitFont();

    std::optional<QString> caption_;   // set once the program has written the caption
    std::optional<QFont> designFont_;  // the font before any shrinking
    QHash<QChar, Glyph> glyphs_;
    qreal glyphRatio_ = 0;  // device pixel ratio the glyphs were drawn at
};

}  // namespace horatell::toolkit
