// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QRectF>
#include <QTransform>

class QPainter;

namespace scene {

// Lays the frame's lines (axes, ticks, grid) on whole device pixels. A line one area pixel
// wide covers a whole number of device pixels (one on a plain screen, two on a dense one,
// about three on a 300 dpi page), each fully: never two half-covered columns smeared into
// one faint band.
class PixelSnap {
public:
    // Snaps to the pixels of the painter's device as its transform stands now. A rotated or
    // sheared painter gets no snapping: lines are laid on whole area pixels instead.
    explicit PixelSnap(const QPainter& painter);

    // A run of whole device pixels, from `from` to `to` (device coordinates).
    struct Span {
        double from = 0.0;
        double to = 0.0;
    };
    // The device columns (rows) of a line one area pixel wide centred on the area's x (y).
    Span acrossX(double x) const;
    Span acrossY(double y) const;
    // The device columns (rows) from the area's x0 to x1 (y0 to y1), ends on whole pixels.
    Span alongX(double x0, double x1) const;
    Span alongY(double y0, double y1) const;
    // A length of the area in whole device pixels along x (y), at least one.
    double pixelsX(double length) const;
    double pixelsY(double length) const;
    // The rectangle of device columns `xs` and rows `ys`, in the area's coordinates.
    QRectF rect(Span xs, Span ys) const;

private:
    Span across(double device, double width) const;
    Span along(double device0, double device1) const;

    QTransform toDevice_;
    QTransform toArea_;
    double lineWidthX_ = 1.0;
    double lineWidthY_ = 1.0;
};

}  // namespace scene
