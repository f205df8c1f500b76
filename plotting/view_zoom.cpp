// SPDX-License-Identifier: GPL-3.0-or-later

#include "plotting/view_zoom.h"

#include <algorithm>
#include <cmath>

namespace plotting {

namespace {

// The unit times the factor, at least one pixel away from the unit (a factor of 1.25 on a
// unit of 2 would round back to 2), within the limits.
int zoomedUnit(int unit, double factor, int minimum, int maximum) {
    if (factor == 1.0) return unit;
    int zoomed = static_cast<int>(std::lround(unit * factor));
    if (factor > 1.0) zoomed = std::max(zoomed, unit + 1);
    if (factor < 1.0) zoomed = std::min(zoomed, unit - 1);
    return std::clamp(zoomed, minimum, std::max(minimum, maximum));
}

}  // namespace

// The plane's point under `at` was (at - origin) / unit units from the origin; it is under
// `at` again at the new unit.
int originKeeping(int at, int origin, int unit, int zoomedUnit) {
    constexpr double kFar = kFarthestOrigin;
    const double units = static_cast<double>(at - origin) / unit;
    return static_cast<int>(std::lround(std::clamp(at - units * zoomedUnit, -kFar, kFar)));
}

ZoomedView zoomAround(const GraphFrame& frame, QPoint at, double factorX, double factorY,
                      int minimum, int maximum) {
    ZoomedView view;
    view.UnitX = zoomedUnit(frame.UnitX, factorX, minimum, maximum);
    view.UnitY = zoomedUnit(frame.UnitY, factorY, minimum, maximum);
    view.OriginX = originKeeping(at.x(), frame.OriginX, frame.UnitX, view.UnitX);
    view.OriginY = originKeeping(at.y(), frame.OriginY, frame.UnitY, view.UnitY);
    return view;
}

}  // namespace plotting
