// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <memory>
#include <unordered_map>

class QPainter;
class QTextLayout;

namespace scene {

// The font of every text of the graph, on the screen and in every picture made of it.
QFont graphFont(int pixelSize);

// One line of text shaped once, so that where it is placed and what is painted are the same
// layout: its glyphs, in the order a paragraph of the given direction shows them.
class TextBlock {
public:
    TextBlock(const QString& text, const QFont& font, Qt::LayoutDirection direction);
    ~TextBlock();
    TextBlock(TextBlock&&) noexcept;
    TextBlock& operator=(TextBlock&&) noexcept;

    // The glyphs' outlines with the line's top left at (0, 0), the baseline at ascent().
    const QPainterPath& outline() const { return outline_; }
    // The inked part, from the outlines, relative to the line's top left.
    QRectF inkRect() const { return inkRect_; }
    // From the first glyph's start to the last one's advance.
    double advance() const { return advance_; }
    double ascent() const { return ascent_; }

    // Paints the text with its line's top left at `topLeft`. A PDF file and a printer get
    // real text, searchable, with the font embedded. Every other device gets the outlines:
    // SVG viewers lay out text each in their own way (some without shaping Arabic, or with
    // another font), outlines look the same everywhere; on an image, Qt's cache of glyph
    // images gives the same text, at the same place, pixels that depend on what text was
    // drawn before, and a picture must come out the same whenever it is painted.
    void paint(QPainter& painter, QPointF topLeft, const QColor& color) const;

private:
    // The outlines filled once at a scale and colour, for an image painter to copy.
    struct Stamp {
        QImage image;
        QPoint offset;  // from the text's top left, in device pixels, to the image's
        QColor color;
        double scaleX = 0.0, scaleY = 0.0;
    };
    const Stamp& stamp(const QColor& color, double scaleX, double scaleY) const;

    std::unique_ptr<QTextLayout> layout_;
    mutable Stamp stamp_;
    QPainterPath outline_;
    QRectF inkRect_;
    double advance_ = 0.0;
    double ascent_ = 0.0;
};

// Text blocks kept from one picture to the next, so that the axes' numbers and the legend's
// formulas are shaped once rather than at every paint of a moving view.
class TextBlocks {
public:
    std::shared_ptr<const TextBlock> block(const QString& text, int pixelSize,
                                           Qt::LayoutDirection direction);

private:
    std::unordered_map<QString, std::shared_ptr<const TextBlock>> blocks_;
};

}  // namespace scene
