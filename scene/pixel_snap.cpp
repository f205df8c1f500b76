// SPDX-License-Identifier: GPL-3.0-or-later

#include "scene/pixel_snap.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace scene {

// Area coordinates go through the transform captured here, are rounded to whole device pixels as
// spans, and return through rect() as area rectangles for the same painter to fill.
PixelSnap::PixelSnap(const QPainter& painter) {
    // The whole transform to the device, a dense screen's scale included.
    const QTransform transform = painter.combinedTransform();
    // Without rotation or shear, x and y map independently, so m11 and dx alone place a column;
    // otherwise both matrices stay identity.
    if (transform.type() <= QTransform::TxScale && transform.isInvertible()) {
        toDevice_ = transform;
        toArea_ = transform.inverted();
    }
    // Must follow the assignment of toDevice_, which pixelsX and pixelsY read.
    lineWidthX_ = pixelsX(1.0);
    lineWidthY_ = pixelsY(1.0);
}

PixelSnap::Span PixelSnap::across(double device, double width) const {
    // At scale 2, x = 10.5 maps to 21 with width 2: floor(20.5) = 20, giving 20 to 22.
    const double from = std::floor(device - width / 2 + 0.5);
    return {from, from + width};
}

PixelSnap::Span PixelSnap::along(double device0, double device1) const {
    const double a = std::round(device0), b = std::round(device1);
    // A mirroring scale reverses the ends, so they are sorted.
    return {std::min(a, b), std::max(a, b)};
}

PixelSnap::Span PixelSnap::acrossX(double x) const {
    return across(toDevice_.m11() * x + toDevice_.dx(), lineWidthX_);
}

PixelSnap::Span PixelSnap::acrossY(double y) const {
    return across(toDevice_.m22() * y + toDevice_.dy(), lineWidthY_);
}

PixelSnap::Span PixelSnap::alongX(double x0, double x1) const {
    return along(toDevice_.m11() * x0 + toDevice_.dx(), toDevice_.m11() * x1 + toDevice_.dx());
}

PixelSnap::Span PixelSnap::alongY(double y0, double y1) const {
    return along(toDevice_.m22() * y0 + toDevice_.dy(), toDevice_.m22() * y1 + toDevice_.dy());
}

double PixelSnap::pixelsX(double length) const {
    // At scale 0.3 a unit length rounds to 0 and is raised to 1.
    return std::max(1.0, std::round(std::abs(toDevice_.m11()) * length));
}

double PixelSnap::pixelsY(double length) const {
    return std::max(1.0, std::round(std::abs(toDevice_.m22()) * length));
}

QRectF PixelSnap::rect(Span xs, Span ys) const {
    return toArea_.mapRect(QRectF(QPointF(xs.from, ys.from), QPointF(xs.to, ys.to)));
}

}  // namespace scene
