// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

namespace toolkit {

// Writes single pixels of one primitive into the image's memory with the pen mode and
// remembers the rectangle it touched.
class Canvas::Raster {
public:
    Raster(QImage* image, PenMode mode) : mode_(mode) {
        if (image == nullptr || image->isNull()) return;
        if (image->format() != QImage::Format_RGB32) {
            *image = image->convertToFormat(QImage::Format_RGB32);
        }
        bits_ = image->bits();
        bytesPerLine_ = image->bytesPerLine();
        width_ = image->width();
        height_ = image->height();
    }

    void setMode(PenMode mode) { mode_ = mode; }
    int width() const { return width_; }
    int height() const { return height_; }

    // x and y must lie inside the image.
    void put(int x, int y, QRgb color) {
        set(x, y, color);
        touch(x, y);
    }

    // put without noting the pixel in the painted rectangle.
    void set(int x, int y, QRgb color) {
        QRgb& p =
            reinterpret_cast<QRgb*>(bits_ + static_cast<std::ptrdiff_t>(y) * bytesPerLine_)[x];
        p = mode_ == PenMode::Copy ? color : (~(color ^ p) & 0x00ffffffu) | 0xff000000u;
    }

    bool contains(std::int64_t x, std::int64_t y) const {
        return x >= 0 && x < width_ && y >= 0 && y < height_;
    }

    void touch(int x, int y) {
        if (empty_) {
            left_ = right_ = x;
            top_ = bottom_ = y;
            empty_ = false;
        } else {
            left_ = std::min(left_, x);
            right_ = std::max(right_, x);
            top_ = std::min(top_, y);
            bottom_ = std::max(bottom_, y);
        }
    }

    // The pixels left .. right - 1 by top .. bottom - 1 (inside the image) in one colour,
    // in the copy mode.
    void fill(int left, int top, int right, int bottom, QRgb color) {
        if (left >= right || top >= bottom) return;
        for (int y = top; y < bottom; ++y) {
            QRgb* const line =
                reinterpret_cast<QRgb*>(bits_ + static_cast<std::ptrdiff_t>(y) * bytesPerLine_);
            std::fill(line + left, line + right, color);
        }
        touch(left, top);
        touch(right - 1, bottom - 1);
    }

    void putClipped(std::int64_t x, std::int64_t y, QRgb color) {
        if (contains(x, y)) {
            put(static_cast<int>(x), static_cast<int>(y), color);
        }
    }

    void report(const std::function<void(const QRect&)>& onPainted) const {
        if (!empty_ && onPainted) onPainted(QRect(QPoint(left_, top_), QPoint(right_, bottom_)));
    }

private:
    PenMode mode_;
    uchar* bits_ = nullptr;
    qsizetype bytesPerLine_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool empty_ = true;
    int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
};

void Canvas::drawLine(QPoint from, QPoint to, Raster& raster) {
    const std::int64_t dx = std::int64_t(to.x()) - from.x();
    const std::int64_t dy = std::int64_t(to.y()) - from.y();
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t n = xMajor ? std::llabs(dx) : std::llabs(dy);
    if (n == 0) return;

    const std::int64_t major0 = xMajor ? from.x() : from.y();
    const std::int64_t minor0 = xMajor ? from.y() : from.x();
    const std::int64_t majorStep = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const std::int64_t minorDelta = xMajor ? dy : dx;
    const std::int64_t minorStep = minorDelta >= 0 ? 1 : -1;
    const std::int64_t d = std::llabs(minorDelta);
    const std::int64_t majorLimit = xMajor ? raster.width() : raster.height();
    // A thick pen stamps a square of its width at each pixel of the line, so pixels whose
    // major coordinate lies just off the image still paint its edge. Only the copy mode is
    // thick: in the inverting mode the squares' overlaps would invert twice.
    const int width = mode_ == PenMode::Copy ? penWidth_ : 1;
    const std::int64_t before = (width - 1) / 2;
    const std::int64_t after = width / 2;

    // Only the steps whose major coordinate lies inside the image are walked, so a line
    // to a far-off row costs no more than the image is wide or tall.
    std::int64_t first = 0, last = n - 1;
    if (majorStep > 0) {
        first = std::max<std::int64_t>(first, -major0 - after);
        last = std::min<std::int64_t>(last, majorLimit - 1 - major0 + before);
    } else {
        first = std::max<std::int64_t>(first, major0 - (majorLimit - 1) - before);
        last = std::min<std::int64_t>(last, major0 + after);
    }
    if (first > last) return;
    bool painted = false;
    int firstX = 0, firstY = 0, lastX = 0, lastY = 0;
    // i * d / n to the nearest whole number, an exact half towards the end point:
    // (2 i d + n) / (2 n), carried from one step to the next (d <= n, so it grows by 0 or 1).
    std::int64_t offset = (2 * first * d + n) / (2 * n);
    std::int64_t rest = (2 * first * d + n) % (2 * n);
    for (std::int64_t i = first; i <= last; ++i) {
        if (i > first) {
            rest += 2 * d;
            if (rest >= 2 * n) {
                rest -= 2 * n;
                ++offset;
            }
        }
        const std::int64_t major = major0 + majorStep * i;
        const std::int64_t minor = minor0 + minorStep * offset;
        const std::int64_t x = xMajor ? major : minor;
        const std::int64_t y = xMajor ? minor : major;
        if (width == 1) {
            // A line is monotone along both axes, so the pixels it paints inside the image
            // are bounded by the first and the last of them.
            if (raster.contains(x, y)) {
                raster.set(static_cast<int>(x), static_cast<int>(y), pen_);
                if (!painted) {
                    painted = true;
                    firstX = static_cast<int>(x);
                    firstY = static_cast<int>(y);
                }
                lastX = static_cast<int>(x);
                lastY = static_cast<int>(y);
            }
            continue;
        }
        for (std::int64_t sy = y - before; sy <= y + after; ++sy) {
            for (std::int64_t sx = x - before; sx <= x + after; ++sx) raster.putClipped(sx, sy, pen_);
        }
    }
    if (painted) {
        raster.touch(firstX, firstY);
        raster.touch(lastX, lastY);
    }
}

void Canvas::setPenMode(PenMode mode) {
    mode_ = mode;
    if (batch_ != nullptr) batch_->setMode(mode);
}

Canvas::LineBatch::LineBatch(Canvas& canvas) : canvas_(canvas) {
    if (canvas_.batch_ != nullptr) return;
    canvas_.batch_ = new Raster(canvas_.image_, canvas_.mode_);
    owns_ = true;
}

Canvas::LineBatch::~LineBatch() {
    if (!owns_) return;
    Raster* const raster = std::exchange(canvas_.batch_, nullptr);
    raster->report(canvas_.onPainted);
    delete raster;
}

void Canvas::lineTo(int x, int y) {
    if (batch_ != nullptr) {
        drawLine(pos_, QPoint(x, y), *batch_);
        pos_ = QPoint(x, y);
        return;
    }
    Raster raster(image_, mode_);
    drawLine(pos_, QPoint(x, y), raster);
    pos_ = QPoint(x, y);
    raster.report(onPainted);
}

void Canvas::polyline(std::span<const QPoint> points) {
    Raster raster(image_, mode_);
    for (std::size_t i = 1; i < points.size(); ++i) drawLine(points[i - 1], points[i], raster);
    raster.report(onPainted);
}

void Canvas::fillRect(int x1, int y1, int x2, int y2) {
    Raster raster(image_, PenMode::Copy);
    const int left = std::max(std::min(x1, x2), 0);
    const int right = std::min(std::max(x1, x2), raster.width());
    const int top = std::max(std::min(y1, y2), 0);
    const int bottom = std::min(std::max(y1, y2), raster.height());
    raster.fill(left, top, right, bottom, brush_);
    raster.report(onPainted);
}

// Paints the pixels of box whose centres inside() accepts: the outline in the pen colour,
// the rest in the brush colour. inside(px, py) gets a pixel's centre.
template <typename Inside>
void Canvas::paintShape(const QRect& box, Inside inside) {
    Raster raster(image_, mode_);
    const auto member = [&](int x, int y) {
        return box.contains(x, y) && inside(x + 0.5L, y + 0.5L);
    };
    const int left = std::max(box.left(), 0);
    const int right = std::min(box.right(), raster.width() - 1);
    const int top = std::max(box.top(), 0);
    const int bottom = std::min(box.bottom(), raster.height() - 1);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            if (!member(x, y)) continue;
            const bool edge =
                !member(x - 1, y) || !member(x + 1, y) || !member(x, y - 1) || !member(x, y + 1);
            raster.put(x, y, edge ? pen_ : brush_);
        }
    }
    raster.report(onPainted);
}

namespace {

// The pixels x1 .. x2 - 1 by y1 .. y2 - 1, whichever way round the corners are given.
QRect pixelBox(int x1, int y1, int x2, int y2) {
    return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                 QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
}

}  // namespace

void Canvas::roundRect(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight) {
    const QRect box = pixelBox(x1, y1, x2, y2);
    if (box.isEmpty()) return;
    const long double left = box.left(), right = box.right() + 1.0L;
    const long double top = box.top(), bottom = box.bottom() + 1.0L;
    const long double rx = std::clamp<long double>(cornerWidth / 2.0L, 0, (right - left) / 2);
    const long double ry = std::clamp<long double>(cornerHeight / 2.0L, 0, (bottom - top) / 2);
    paintShape(box, [=](long double px, long double py) {
        if (rx <= 0 || ry <= 0) return true;
        long double cx, cy;
        if (px < left + rx) {
            cx = left + rx;
        } else if (px > right - rx) {
            cx = right - rx;
        } else {
            return true;
        }
        if (py < top + ry) {
            cy = top + ry;
        } else if (py > bottom - ry) {
            cy = bottom - ry;
        } else {
            return true;
        }
        const long double u = (px - cx) / rx, v = (py - cy) / ry;
        return u * u + v * v <= 1;
    });
}

void Canvas::pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    const QRect box = pixelBox(x1, y1, x2, y2);
    if (box.isEmpty()) return;
    const long double cx = (x1 + static_cast<long double>(x2)) / 2;
    const long double cy = (y1 + static_cast<long double>(y2)) / 2;
    const long double rx = std::fabs(x2 - static_cast<long double>(x1)) / 2;
    const long double ry = std::fabs(y2 - static_cast<long double>(y1)) / 2;
    constexpr long double kTurn = 2 * std::numbers::pi_v<long double>;
    // Angles grow counter-clockwise on the screen, so y is turned upwards first.
    const auto angle = [&](long double px, long double py) { return std::atan2(cy - py, px - cx); };
    const auto around = [&](long double a) {  // into [0, one turn)
        a = std::fmod(a, kTurn);
        return a < 0 ? a + kTurn : a;
    };
    const long double start = angle(x3, y3);
    long double sweep = around(angle(x4, y4) - start);
    if (sweep == 0) sweep = kTurn;
    paintShape(box, [=](long double px, long double py) {
        const long double u = (px - cx) / rx, v = (py - cy) / ry;
        if (u * u + v * v > 1) return false;
        return around(angle(px, py) - start) <= sweep;
    });
}

QColor Canvas::pixel(int x, int y) const {
    if (image_ == nullptr || !image_->valid(x, y)) return QColor();
    return QColor::fromRgb(image_->pixel(x, y));
}

}  // namespace toolkit
