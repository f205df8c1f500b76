// SPDX-License-Identifier: GPL-3.0-or-later

#include "plotting/drawing_area.h"

#include <QPainter>
#include <algorithm>

#include "plotting/frame_lines.h"

namespace plotting {

QImage ResizedWindowImage(const QImage& current, QSize size, const QImage& picture,
                          const QColor& background) {
    if (size.isEmpty()) return QImage();
    QImage result(size, QImage::Format_RGB32);
    result.fill(background);
    QPainter painter(&result);
    // Pixels are copied as they are: nothing here is blended or smoothed.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (!picture.isNull()) painter.drawImage(0, 0, picture);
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
