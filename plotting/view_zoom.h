// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPoint>

#include "plotting/frame.h"

namespace plotting {

// One wheel notch or key press zooms by this factor (in) or its inverse (out).
inline constexpr double kZoomStep = 1.25;

// The farthest pixel the origin goes to, either way, on either axis: a zoom and an opened
// lesson keep it within this (a drag keeps it on the drawing area).
inline constexpr int kFarthestOrigin = 1 << 24;

// Where the origin and the units go when the view is zoomed by factorX and factorY around
// the pixel `at`: the units are multiplied and rounded, kept within [minimum, maximum] and
// moved by at least one pixel while the limits allow, and the origin moves so that the
// point of the plane under `at` stays under it (to the nearest pixel).
struct ZoomedView {
    int OriginX = 0;
    int OriginY = 0;
    int UnitX = 0;
    int UnitY = 0;

    friend bool operator==(const ZoomedView&, const ZoomedView&) = default;
};
ZoomedView zoomAround(const GraphFrame& frame, QPoint at, double factorX, double factorY,
                      int minimum, int maximum);

// The origin (along one axis) that keeps the plane's point under the pixel `at` there when
// the unit goes from `unit` to `zoomedUnit` pixels, within kFarthestOrigin.
int originKeeping(int at, int origin, int unit, int zoomedUnit);

}  // namespace plotting
