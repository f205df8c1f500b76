// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <optional>

#include "plotting/curve.h"
#include "plotting/frame.h"

namespace plotting {

// A curve's point at one pixel column, for the trace point under the mouse: the x of the
// column, the curve's value there worked out by its own arithmetic, and the row the tracer
// puts it on. y and row are empty where the curve has no value (the row is also empty when
// the point is too far off the area to have one). The curve itself, not its mirror image;
// with the whole part ("صحيح") the value is the whole part's, as drawn.
struct CurvePoint {
    double x = 0.0;
    std::optional<double> y;
    std::optional<int> row;
};

// Prepares a curve once for the points of many columns at one frame.
class CurveValues {
public:
    CurveValues(const Curve& curve, const GraphFrame& frame);
    ~CurveValues();
    CurveValues(const CurveValues&) = delete;
    CurveValues& operator=(const CurveValues&) = delete;

    CurvePoint at(int column);

    // The curve's value at any x (not only a column's), by its own arithmetic; empty where
    // it has none (in the first version's arithmetic, also where it divides by zero). With
    // the whole part ("صحيح"), the whole part of the value.
    std::optional<double> valueAt(double x);

private:
    struct Prepared;
    const Curve curve_;
    const GraphFrame frame_;
    std::unique_ptr<Prepared> prepared_;
};

}  // namespace plotting
