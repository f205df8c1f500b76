// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <vector>

#include "formula/standard.h"
#include "plotting/curve.h"
#include "plotting/frame.h"

namespace plotting {

// A point of a curve a pupil looks for: where it meets the x axis, where it meets the y
// axis, and its local maxima and minima.
struct SpecialPoint {
    enum class Kind { Root, YIntercept, Maximum, Minimum };
    Kind kind = Kind::Root;
    double x = 0.0;
    double y = 0.0;
};

// Where to look: x from `from` to `to`, sampled at `samples` + 1 evenly spaced points, and
// the height of what is shown, in units of y: a jump between neighbouring samples larger
// than that is a break of the curve (a pole), not a place where it crosses.
struct SearchRange {
    double from = -10.0;
    double to = 10.0;
    double visibleHeight = 20.0;
    int samples = 2000;
};

// The special points of the formula in the range, by the standard arithmetic, sorted by x
// (and by kind at the same x). Roots are sign changes between samples refined by bisection
// to neighbouring doubles, samples where the value is exactly 0, and places where |f| comes
// down to within 1e-12 of 0 without changing sign (touching roots), refined by a
// golden-section search; a sign change across an undefined sample, across a jump larger
// than the visible height, or one whose value grows while it is refined, is a pole and is
// skipped. Maxima and minima are local ones of the samples, refined by golden-section
// search; none is reported next to an undefined sample or a jump.
std::vector<SpecialPoint> specialPoints(const formula::standard::Program& program,
                                        const SearchRange& range);

// The range a frame shows: its drawing area's x and y extents, two samples a pixel column.
SearchRange visibleRange(const GraphFrame& frame);

// The special points of a curve where the frame shows it. They are always those of the
// curve's formula itself in the standard arithmetic, whatever the curve's arithmetic (a
// curve drawn by the first version's arithmetic gets the same points as in the standard
// one, and the list says so), and without its whole part or mirror image.
std::vector<SpecialPoint> specialPoints(const Curve& curve, const GraphFrame& frame);

}  // namespace plotting
