// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <span>

namespace toolkit {

// How the pen and the brush combine with the pixels they paint.
enum class PenMode {
    Copy,    // the colour replaces the pixel
    NotXor,  // the pixel becomes the complement of (colour XOR pixel), on red, green and blue
};

// A raster canvas with a one-pixel pen, a brush and a pen position, painting on a 32-bit
// QImage pixel by pixel. QPainter paints both end points of a line and chooses its own
// pixels at joins; the frame is erased by painting it a second time in the not-XOR mode,
// which only works when every pixel a primitive touches is touched exactly once and the
// same pixels are chosen every time. So everything here is rasterised by hand.
//
// The canvas does not own its image: it paints on a QImage its owner keeps and may replace
// at any time (a picture opened from a file, a resized drawing area). An image in another
// format is converted to Format_RGB32 in place before the first pixel is painted.
// Painting writes into the image's own memory, so a shallow copy of it held elsewhere would
// be deep-copied at every primitive: show the owner's image, keep no copies of it.
// Pixels outside the image are skipped; coordinates may lie anywhere.
//
// Lines. A line from (x0, y0) to (x1, y1) paints n = max(|x1 - x0|, |y1 - y0|) pixels, one
// per column when it is wider than tall (one per row otherwise; a diagonal is wider), and
// never its end point. Pixel i (0 <= i < n) steps i along the longer axis; along the shorter
// one it lies at i * d / n rounded to the nearest whole pixel, an exact half rounded towards
// the end point (d being the shorter extent). A line to the pen's own position paints
// nothing.
//
// Filled shapes. A shape's pixels are those whose centres lie inside it, the right and
// bottom edges of its bounding rectangle excluded. Its outline is the shape's pixels that
// have a left, right, upper or lower neighbour outside the shape; they take the pen colour.
// The other pixels take the brush colour. Both go through the pen mode, and each pixel is
// painted once.
class Canvas {
public:
    explicit Canvas(QImage* target = nullptr) : image_(target) {}

    // The image painted on; null paints nothing.
    QImage* target() const { return image_; }
    void setTarget(QImage* target) { image_ = target; }

    PenMode penMode() const { return mode_; }
    void setPenMode(PenMode mode);
    QColor penColor() const { return QColor::fromRgb(pen_); }
    void setPenColor(const QColor& color) { pen_ = color.rgb() | 0xff000000u; }
    QColor brushColor() const { return QColor::fromRgb(brush_); }
    void setBrushColor(const QColor& color) { brush_ = color.rgb() | 0xff000000u; }

    // Lines of a pen wider than 1 (in the copy mode) paint a width x width square centred on
    // each of their pixels (one more pixel after than before for an even width).
    int penWidth() const { return penWidth_; }
    void setPenWidth(int width) { penWidth_ = std::max(1, width); }

    QPoint penPos() const { return pos_; }
    void moveTo(int x, int y) { pos_ = QPoint(x, y); }
    // A line from the pen position to (x, y), the end point excluded; the pen then moves there.
    void lineTo(int x, int y);

    // Lines through the points in turn, each without its end point, so a vertex shared by
    // two lines is painted once and the last point not at all. The pen position is kept.
    void polyline(std::span<const QPoint> points);
    void polyline(std::initializer_list<QPoint> points) {
        polyline(std::span<const QPoint>(points.begin(), points.size()));
    }

    // Fills x1 .. x2 - 1 by y1 .. y2 - 1 with the brush colour, replacing the pixels whatever
    // the pen mode; no outline.
    void fillRect(int x1, int y1, int x2, int y2);

    // A rectangle x1 .. x2 - 1 by y1 .. y2 - 1 whose corners are cut by a quarter of an
    // ellipse cornerWidth by cornerHeight; outlined with the pen, filled with the brush.
    // Corner ellipses of one or two pixels leave the corners square.
    void roundRect(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight);

    // A sector of the ellipse bounded by (x1, y1) and (x2, y2): from where the ellipse meets
    // the ray from its centre towards (x3, y3), counter-clockwise on the screen, to where it
    // meets the ray towards (x4, y4); the whole ellipse when the two rays coincide.
    // Outlined with the pen (arc and radii), filled with the brush. All points are taken
    // as positions on the pixel grid's lines, as the bounding rectangle is: pixel (i, j)
    // covers [i, i + 1) x [j, j + 1).
    void pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);

    // The colour of one pixel; an invalid colour outside the image or with no image.
    QColor pixel(int x, int y) const;

    // Told the rectangle (within the image) of every primitive that painted something, after
    // it painted, so a widget showing the image can repaint that part.
    std::function<void(const QRect&)> onPainted;

    // While one lives, the lines drawn by lineTo are told to onPainted once, as one
    // rectangle, when it ends, and the image's memory is looked up once instead of at every
    // line: for the thousands of short lines of a curve. Nothing may replace or copy the
    // image while it lives (end it before handling events).
    class LineBatch {
    public:
        explicit LineBatch(Canvas& canvas);
        ~LineBatch();
        LineBatch(const LineBatch&) = delete;
        LineBatch& operator=(const LineBatch&) = delete;

    private:
        Canvas& canvas_;
        bool owns_ = false;  // false for a batch begun inside another
    };

private:
    class Raster;
    void drawLine(QPoint from, QPoint to, Raster& raster);
    template <typename Inside>
    void paintShape(const QRect& box, Inside inside);

    QImage* image_;
    PenMode mode_ = PenMode::Copy;
    QRgb pen_ = 0xff000000u;
    QRgb brush_ = 0xffffffffu;
    int penWidth_ = 1;
    QPoint pos_;
    Raster* batch_ = nullptr;  // the raster of the living LineBatch
};

}  // namespace toolkit
