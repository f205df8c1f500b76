// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPoint>
#include <vector>

#include "plotting/curve.h"
#include "plotting/frame.h"
#include "plotting/tracer.h"

namespace plotting {

// The samples a trace of `curve` takes at `frame` (its units as they stand in the frame),
// exactly as CurveTracer::samples() records them, computed without painting anything and
// without pauses: what the export and anything else that shows a curve other than on the
// surfaces work from. Boxes the first version's arithmetic would show (a division by zero)
// are dropped: they were shown when the curve was drawn.
std::vector<TraceSample> curveSamples(const Curve& curve, const GraphFrame& frame);

// One line the tracer's pen draws without lifting: its points in the order they are joined.
using PenRun = std::vector<QPoint>;

// The lines the tracer's pen draws through `samples` (a trace with its mirror pass when
// `mirror`), with the same rules the screen follows: column 0 only places the pen, a gap or
// a pole breaks the line, and in whole-number mode each step is left open and its run
// starts a column back, so the curve is a row of horizontal segments. A line of one point
// paints nothing and is left out.
std::vector<PenRun> penRuns(const std::vector<TraceSample>& samples, bool mirror,
                            bool integerPart);

}  // namespace plotting
