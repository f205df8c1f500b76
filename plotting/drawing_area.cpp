// SPDX-License-Identifier: GPL-3.0-or-later

#include "plotting/drawing_area.h"

#include <QPainter>
#include <algorithm>

#include "plotting/frame_lines.h"
#include "toolkit/large_image.h"

namespace plotting {

namespace {

// Copies an indexed picture with an opaque colour table into the top left of `result`,
// looking each pixel up in the table (as QImage's conversion to 32 bits does, an index past
// the table is black, and an empty table is a grey ramp). QPainter would fetch and
// compose pixel by pixel. False, copying nothing, for any other picture.
bool copyIndexedPicture(QImage& result, const QImage& picture) {
    if (picture.format() != QImage::Format_Indexed8 || picture.devicePixelRatio() != 1) {
        return false;
    }
    QList<QRgb> table = picture.colorTable();
    if (std::any_of(table.begin(), table.end(), [](QRgb c) { return qAlpha(c) != 255; })) {
        return false;
    }
    if (table.isEmpty()) {
        for (int i = 0; i < 256; ++i) table.append(qRgb(i, i, i));
    }
    table.resize(256, qRgb(0, 0, 0));
    const int width = std::min(result.width(), picture.width());
    const int height = std::min(result.height(), picture.height());
    for (int y = 0; y < height; ++y) {
        const uchar* in = picture.constScanLine(y);
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < width; ++x) out[x] = table[in[x]];
    }
    return true;
}

}  // namespace

QImage ResizedWindowImage(const QImage& current, QSize size, const QImage& picture,
                          const QColor& background) {
    if (size.isEmpty()) return QImage();
    QImage result = toolkit::newLargeImage(size, QImage::Format_RGB32);
    result.fill(background);
    const bool pictureCopied = !picture.isNull() && copyIndexedPicture(result, picture);
    QPainter painter(&result);
    // Pixels are copied as they are: nothing here is blended or smoothed.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (!picture.isNull() && !pictureCopied) painter.drawImage(0, 0, picture);
    if (!current.isNull()) painter.drawImage(0, 0, current);
    return result;
}

void GrowPicture(QImage& picture, int width, int height, const QColor& fill) {
    const int newWidth = std::max(picture.width(), width);
    const int newHeight = std::max(picture.height(), height);
    if (newWidth == picture.width() && newHeight == picture.height()) return;
    QImage grown(newWidth, newHeight, QImage::Format_RGB32);
    grown.fill(fill);
    if (!picture.isNull()) {
        QPainter painter(&grown);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, picture);
    }
    // Assigned into the same QImage, so a canvas painting on it keeps its target.
    picture = grown;
}

void ClearArea(const GraphFrame& frame, const Surfaces& surfaces) {
    DrawLines(frame, surfaces);  // takes the frame off both surfaces
    if (QImage* picture = surfaces.picture().target()) {
        GrowPicture(*picture, frame.AreaWidth, frame.AreaHeight, frame.BackColor);
    }
    surfaces.both([&](toolkit::Canvas& c) { c.setBrushColor(frame.BackColor); });
    surfaces.both([&](toolkit::Canvas& c) { c.fillRect(0, 0, frame.AreaWidth, frame.AreaHeight); });
    DrawLines(frame, surfaces);
}

void PaintColorIndicator(const Surfaces& surfaces, const QColor& LineColor,
                         const QColor& BackColor) {
    surfaces.both([&](toolkit::Canvas& c) {
        c.setBrushColor(BackColor);
        c.setPenColor(LineColor);
        c.fillRect(0, 0, 100, 100);
        // From the ray towards (99, 50) counter-clockwise to the ray towards (1, 50): the
        // upper half.
        c.pie(1, 1, 99, 99, 99, 50, 1, 50);
    });
}

}  // namespace plotting
