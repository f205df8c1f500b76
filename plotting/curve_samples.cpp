// SPDX-License-Identifier: GPL-3.0-or-later

#include "plotting/curve_samples.h"

#include <optional>

#include "formula/compiled_formula.h"
#include "formula/reporter.h"
#include "formula/standard.h"

namespace plotting {

namespace {

// Takes the first version's boxes and forgets them.
class DroppedBoxes : public formula::ErrorReporter {
public:
    void showErrorBox(const std::string&) override {}
};

}  // namespace

// Walks the columns left to right, once per pass, with the sign turned to -1 on the mirror pass.
// The order matters, because penRuns joins each sample to the one before it.
std::vector<TraceSample> curveSamples(const Curve& curve, const GraphFrame& frame) {
    std::vector<TraceSample> samples;
    // A unit below one pixel gives an empty trace, from which penRuns makes no lines.
    if (frame.UnitX < 1 || frame.UnitY < 1) return samples;
    const int passes = curve.mirror ? 2 : 1;
    // Columns run from 0 to AreaWidth inclusive: a width of 640 with a mirror gives 2 * 641 = 1282
    // samples.
    samples.reserve(static_cast<std::size_t>(passes) * (frame.AreaWidth + 1));
    if (curve.arithmetic == formula::Arithmetic::Standard) {
        const formula::standard::Program prepared(curve.coded);
        for (int pass = 1; pass <= passes; ++pass) {
            const int sign = pass > 1 ? -1 : 1;
            // Declared inside the pass loop, so the mirror pass is never compared with the last
            // column of the first.
            StandardSample previous;
            for (int x = 0; x <= frame.AreaWidth; ++x) {
                const StandardSample sample =
                    SampleStandard(prepared, x, sign, frame, curve.integerPart);
                const bool broken =
                    x > 0 && previous.row && sample.row &&
                    !CrossesContinuously(prepared, x, sign, frame, previous, sample);
                samples.push_back({pass, x, sample.row, broken});
                previous = sample;
            }
        }
        return samples;
    }
    formula::CompiledFormula prepared(curve.coded);
    DroppedBoxes boxes;
    for (int pass = 1; pass <= passes; ++pass) {
        const int sign = pass > 1 ? -1 : 1;
        for (int x = 0; x <= frame.AreaWidth; ++x) {
            // No break is worked out in this arithmetic; only a missing row parts the line here.
            samples.push_back(
                {pass, x, SampleRow(prepared, x, sign, frame, curve.integerPart, boxes)});
        }
    }
    return samples;
}

namespace {

// A pen that keeps its lines instead of painting them.
class RecordingPen {
public:
    // Starts no run yet, so a move that no line follows leaves nothing behind.
    void moveTo(QPoint p) {
        at_ = p;
        down_ = false;
    }
    void lineTo(QPoint p) {
        if (p == at_) return;  // a line of no length paints nothing
        if (!down_) {
            runs_.push_back({at_});
            down_ = true;
        }
        runs_.back().push_back(p);
        at_ = p;
    }
    std::vector<PenRun> take() { return std::move(runs_); }

private:
    std::vector<PenRun> runs_;
    QPoint at_;
    bool down_ = false;
};

}  // namespace

// The tracer's pen, step by step (CurveTracer::penTo), with the line left open where the
// trace found a pole.
std::vector<PenRun> penRuns(const std::vector<TraceSample>& samples, bool mirror,
                            bool integerPart) {
    RecordingPen pen;
    bool firstPoint = true;
    int previousRow = 0;
    for (const TraceSample& s : samples) {
        // The sample still has its row: the pen is set down there afresh instead of being joined
        // to the column before.
        if (s.broken) firstPoint = true;
        if (s.column == 0) {
            if (mirror) {
                if (s.row) pen.moveTo({0, *s.row});
                // On the mirror pass column 1 is joined to column 0 if that has a row; otherwise
                // the pen must be placed anew, or a line would run from the first pass's end.
                if (s.pass > 1) firstPoint = !s.row;
            }
        } else if (!s.row) {
            firstPoint = true;
        } else {
            const int row = *s.row;
            if (firstPoint) {
                firstPoint = false;
                pen.moveTo({s.column, row});
                previousRow = row;
            }
            // With row 100 at column 5 and row 60 at columns 6 and 7, column 6 only moves the pen
            // to (5, 60), and column 7 then draws from there to (7, 60).
            if (integerPart && row != previousRow) {
                pen.moveTo({s.column - 1, row});
            } else {
                pen.lineTo({s.column, row});
            }
            previousRow = row;
        }
    }
    return pen.take();
}

}  // namespace plotting
