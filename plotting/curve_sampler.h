// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPolygonF>
#include <memory>
#include <vector>

#include "plotting/curve.h"
#include "plotting/frame.h"
#include "plotting/tracer.h"

namespace plotting {

// Where a curve is sampled: the drawing area, the origin's pixel and the pixels per unit,
// and how many device pixels an area pixel covers (2 on a high-density screen, more on a
// printer), which decides how finely a curve is followed.
struct SampleView {
    int areaWidth = 640;
    int areaHeight = 480;
    int originX = 320;
    int originY = 240;
    int unitX = 40;
    int unitY = 40;
    double density = 1.0;

    friend bool operator==(const SampleView&, const SampleView&) = default;
};
SampleView sampleViewOf(const GraphFrame& frame, double density = 1.0);

// The area's coordinates of a point of the plane: x to the right, y downwards, the centre of
// the pixel (c, r) at (c + 0.5, r + 0.5), so that the plane's origin lies in the middle of
// the origin's pixel.
inline double areaX(const SampleView& view, double x) { return view.originX + 0.5 + x * view.unitX; }
inline double areaY(const SampleView& view, double y) { return view.originY + 0.5 - y * view.unitY; }
// The plane's x at an area coordinate.
inline double planeX(const SampleView& view, double ax) { return (ax - 0.5 - view.originX) / view.unitX; }

// How far beyond the area a curve's lines reach before they are cut: enough for the widest
// line's end to lie outside.
inline constexpr double kSampleMargin = 4.0;

// A curve ready to be painted, in the area's coordinates. Each line is painted without
// lifting the pen; lines are cut where the curve leaves the area widened by kSampleMargin,
// at the point where it crosses that edge, where the formula has no value (the line ends at
// the edge of the formula's domain), at a pole or a jump (the two sides are never joined),
// and around columns where the curve oscillates faster than the columns (each such column
// is a line of its own: its vertical extent).
struct SampledCurve {
    std::vector<QPolygonF> lines;
    // What the columns met, for the line under the area: every column of the area counts
    // once for each pass (the mirror image is a second pass), undefined where the formula
    // has no value at the column's x. `finished` is always true.
    TraceSummary summary;
};

// Samples one curve again and again as the view changes. The formula is prepared once; the
// values worked out at one view are kept, so that after a pan by whole pixels (the same
// units) only the places that came into view are evaluated.
//
// Curves of the standard arithmetic are sampled adaptively (at least one sample a column,
// more where neighbours lie far apart or the curve bends, at most eight a column); curves
// of the first version's arithmetic once a column, from their own values, joined as the first
// version joins them (across a pole too, where a column has a value), so that their lines are
// cut where those segments cross the margin's edge.
class CurveSampler {
public:
    explicit CurveSampler(const Curve& curve);
    ~CurveSampler();
    CurveSampler(CurveSampler&&) noexcept;
    CurveSampler& operator=(CurveSampler&&) noexcept;

    // Whether this sampler is for the curve's formula, arithmetic and options.
    bool samples(const Curve& curve) const;

    SampledCurve sample(const SampleView& view);

    // How many times the formula was evaluated by the last sample(), for tests and
    // benchmarks.
    int evaluations() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// One curve at one view, with nothing kept.
SampledCurve sampleCurve(const Curve& curve, const SampleView& view);

// The same lines through fewer of their points: a point is left out where the line without
// it stays within `tolerance` (area pixels) of it (Douglas and Peucker's way). Every point
// kept is a point of the curve. A sampled curve is followed much more finely than a screen
// shows where it is nearly straight, and each point costs its stroke.
SampledCurve simplified(const SampledCurve& curve, double tolerance);

}  // namespace plotting
