// SPDX-License-Identifier: GPL-3.0-or-later

#include "scene/text_block.h"

#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include "scene/renderer.h"

namespace scene {

QFont graphFont(int pixelSize) {
    QFont font(QString::fromLatin1(kFontFamily));
    font.setPixelSize(pixelSize);
    // Unhinted, so that a text has the same shape and width on the screen, scaled up on a
    // printer's page and as outlines: the layout is made once at the area's own size.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

TextBlock::TextBlock(const QString& text, const QFont& font, Qt::LayoutDirection direction)
    : layout_(std::make_unique<QTextLayout>(text, font)) {
    QTextOption option;
    option.setTextDirection(direction);
    option.setWrapMode(QTextOption::NoWrap);
    // The line is as wide as its text and starts at its left whatever the direction: the
    // caller places the block itself.
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setUseDesignMetrics(true);
    layout_->setTextOption(option);
    layout_->setCacheEnabled(true);
    layout_->beginLayout();
    QTextLine line = layout_->createLine();
    if (line.isValid()) line.setNumColumns(int(text.size()));
    layout_->endLayout();
    if (!line.isValid()) return;
    advance_ = line.naturalTextWidth();
    ascent_ = line.ascent();
    for (const QGlyphRun& run : layout_->glyphRuns()) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            outline_.addPath(font.pathForGlyph(glyphs[i]).translated(positions[i]));
        }
    }
    outline_.setFillRule(Qt::WindingFill);
    inkRect_ = outline_.boundingRect();
}

TextBlock::~TextBlock() = default;
TextBlock::TextBlock(TextBlock&&) noexcept = default;
TextBlock& TextBlock::operator=(TextBlock&&) noexcept = default;

void TextBlock::paint(QPainter& painter, QPointF topLeft, const QColor& color) const {
    if (outline_.isEmpty()) return;
    const QPaintEngine* engine = painter.paintEngine();
    const QTransform transform = painter.transform();
    if (engine && engine->type() == QPaintEngine::Raster &&
        transform.type() <= QTransform::TxScale && transform.m11() > 0 && transform.m22() > 0) {
        // On an image the text is a stamp of its filled outlines, copied at a whole device
        // pixel: filling the outlines of every number at every paint of a moving view costs
        // more than the rest of the picture.
        const Stamp& made = stamp(color, transform.m11(), transform.m22());
        const QPointF device = transform.map(topLeft);
        painter.save();
        painter.resetTransform();
        painter.drawImage(QPoint(qRound(device.x()), qRound(device.y())) + made.offset, made.image);
        painter.restore();
        return;
    }
    if (engine && engine->type() == QPaintEngine::Pdf) {
        // A PDF file or a printer (Qt prints through PDF): real text.
        painter.save();
        painter.setPen(color);
        layout_->draw(&painter, topLeft);
        painter.restore();
        return;
    }
    // Everything else gets the outlines: an SVG file, and the print preview's pages, which
    // record the painting and play it back, losing the mirrored brackets of right-to-left
    // text on the way.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(outline_.translated(topLeft), color);
    painter.restore();
}

const TextBlock::Stamp& TextBlock::stamp(const QColor& color, double scaleX, double scaleY) const {
    if (!stamp_.image.isNull() && stamp_.color == color && stamp_.scaleX == scaleX &&
        stamp_.scaleY == scaleY) {
        return stamp_;
    }
    const QTransform scale = QTransform::fromScale(scaleX, scaleY);
    const QPainterPath scaled = scale.map(outline_);
    // A pixel of room around the ink for the smoothed edges.
    const QRect box = scaled.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(scaled.translated(-box.topLeft()), color);
    painter.end();
    stamp_ = {image, box.topLeft(), color, scaleX, scaleY};
    return stamp_;
}

std::shared_ptr<const TextBlock> TextBlocks::block(const QString& text, int pixelSize,
                                                   Qt::LayoutDirection direction) {
    // Zooming far out and back makes new numbers all the time: the oldest are let go now and
    // then rather than kept for ever.
    if (blocks_.size() > 4096) blocks_.clear();
    const QString key =
        QString::number(pixelSize) + (direction == Qt::RightToLeft ? u'r' : u'l') + u'|' + text;
    std::shared_ptr<const TextBlock>& found = blocks_[key];
    if (!found) found = std::make_shared<const TextBlock>(text, graphFont(pixelSize), direction);
    return found;
}

}  // namespace scene
