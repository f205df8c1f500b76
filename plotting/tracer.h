// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <chrono>
#include <optional>
#include <string_view>
#include <vector>

#include "formula/compiled_formula.h"
#include "formula/reporter.h"
#include "formula/standard.h"
#include "plotting/frame.h"
#include "plotting/surfaces.h"
#include "toolkit/spin_model.h"

namespace plotting {

// The fastest speed of the speed box "السرعة": no pause at all. Each step below it adds
// one delay unit to the pause before every column.
inline constexpr int kFastestDrawSpeed = 200;
inline constexpr std::chrono::microseconds kDelayUnit{50};

// The pause before each column at a speed (clamped to 0 .. kFastestDrawSpeed).
std::chrono::microseconds PauseForSpeed(int DrawSpeed);

// What only a window can do for a running trace.
class TraceHost {
public:
    virtual ~TraceHost() = default;
    // Waits before a column; never called with a zero duration.
    virtual void pause(std::chrono::microseconds duration) = 0;
    // Lets the window handle the input that is waiting (a click on the stop button, which
    // sets StopRequested, among it).
    virtual void handleInput() = 0;
    // Whether handleInput does anything: when not, a trace does not even read the clock.
    virtual bool takesInput() { return true; }
    // The clock that decides when input is due; a test may make time pass as it likes.
    virtual std::chrono::steady_clock::time_point now() { return std::chrono::steady_clock::now(); }
};

// While a trace runs without pauses, input is handled at least this often.
inline constexpr std::chrono::milliseconds kInputInterval{30};

// One computed column of one pass; row is empty when the evaluation or the pixel
// computation failed (the curve has a gap there).
struct TraceSample {
    int pass = 1;
    int column = 0;
    std::optional<int> row;
    // The line from the previous column was left out although both points have rows: they lie
    // off the area on opposite sides of it with a pole between them (standard arithmetic).
    bool broken = false;

    friend bool operator==(const TraceSample&, const TraceSample&) = default;
};

// The pixel row of the curve at a column, or nothing when the formula cannot be evaluated
// there or its pixel position is beyond the stored-real range. sign (+1 or -1) multiplies
// the formula's value (the mirror pass); integerPartOnly drops the point to a whole unit.
// Division-by-zero boxes go to reporter.
// The formula is prepared once per trace (it gives exactly what EvaluateFormula gives).
std::optional<int> SampleRow(formula::CompiledFormula& CodedFormula, int column, int sign,
                             const GraphFrame& frame, bool integerPartOnly,
                             formula::ErrorReporter& reporter);
// SampleRow in its two halves: the formula's value at the column's x, which depends only on
// the column's distance from OriginX and on UnitX (and, through the logarithm of 0, on
// OriginY and AreaHeight), and the row that value is drawn at.
std::optional<formula::StoredReal> LegacyValue(formula::CompiledFormula& CodedFormula, int column,
                                              const GraphFrame& frame,
                                              formula::ErrorReporter& reporter);
std::optional<int> LegacyRow(std::optional<formula::StoredReal> value, int sign,
                             const GraphFrame& frame, bool integerPartOnly);

// What a trace met on its way, for the line the window shows after it.
struct TraceSummary {
    int undefinedSamples = 0;       // columns where the formula had no value
    int divisionByZeroSamples = 0;  // of those, the ones where a divisor was 0
    int samples = 0;                // columns worked out, in every pass
    bool finished = false;          // every column was worked out: the trace was not stopped

    friend bool operator==(const TraceSummary&, const TraceSummary&) = default;
};

// The line that tells the pupil, after a trace, that the curve has gaps because the formula
// has no value at some x, or that nothing was drawn because it has a value at no x of the
// view; empty when it had one everywhere. A trace that was stopped saw only part of the view,
// so it never says "everywhere".
QString UndefinedNote(const TraceSummary& summary);

// One column in the standard arithmetic: the formula's value there (times sign) and where
// that puts the pen. row is empty where the formula has no value.
struct StandardSample {
    std::optional<int> row;
    double value = 0.0;
    double position = 0.0;  // the unrounded pixel row
    formula::standard::Undefined undefined = formula::standard::Undefined::None;
};
StandardSample SampleStandard(const formula::standard::Program& formula, int column, int sign,
                              const GraphFrame& frame, bool integerPartOnly);
// SampleStandard in its two halves, as for the first version's arithmetic: the value at the
// column's x depends only on the column's distance from OriginX and on UnitX.
formula::standard::Value StandardValue(const formula::standard::Program& formula, int column,
                                       const GraphFrame& frame);
StandardSample StandardSampleOf(formula::standard::Value value, int sign, const GraphFrame& frame,
                                bool integerPartOnly);

// Whether the line between two neighbouring columns, both off the area on opposite sides,
// crosses the area continuously: the value halfway between them must exist and lie between
// theirs (a steep line such as 1000*س); otherwise there is a pole between them (ظـا(س) at
// π/2) and the curve is left open there.
bool CrossesContinuously(const formula::standard::Program& formula, int column, int sign,
                         const GraphFrame& frame, const StandardSample& previous,
                         const StandardSample& current);

class ColumnValues;

// Traces a coded formula column by column on both surfaces.
class CurveTracer {
public:
    CurveTracer(GraphFrame& frame, TraceOptions& options, const Surfaces& surfaces,
                const toolkit::SpinModel& Countx, const toolkit::SpinModel& CountY,
                formula::ErrorReporter& reporter, TraceHost& host);

    // Dots the whole-unit points, then traces the curve (Passes 1) or the curve and its
    // mirror image in the x axis (Passes 2), each pass over the columns 0 .. AreaWidth.
    // Takes the unit lengths from Countx and CountY. Returns at the next column
    // once StopRequested is set. A call made while a trace runs (from the window's input
    // handling) returns at once.
    // With `values`, the formula's values come from there (and are kept there for the next
    // trace): its evaluations report no boxes.
    void DrawFunction(std::string_view CodedFormula, unsigned Passes,
                      ColumnValues* values = nullptr);

    // Continues the line of each surface to (X, Y), the end point not painted.
    void DrawPoint(int X, int Y);

    bool running() const { return running_; }
    // Every column the last trace computed, in order.
    const std::vector<TraceSample>& samples() const { return samples_; }
    // What the last trace met (all zero for the first version's arithmetic, which gives every
    // column a value or fails silently).
    const TraceSummary& summary() const { return summary_; }

private:
    void drawGridDots(const GraphFrame& frame);
    void traceColumns(formula::CompiledFormula* CodedFormula, ColumnValues* values,
                      const GraphFrame& frame, unsigned Passes, int pass);
    void traceStandardColumns(const formula::standard::Program& formula, ColumnValues* values,
                              const GraphFrame& frame, unsigned Passes, int pass);
    void penTo(int x, std::optional<int> row, unsigned Passes, int pass, bool integerPartOnly);
    void moveBoth(int x, int y);
    void inputIfDue(bool paused);
    // The lines of both surfaces are batched while the trace computes and paints, and
    // released whenever the window may run (a pause, input), which may repaint or replace
    // the images.
    void holdLines();
    void releaseLines();

    GraphFrame& frame_;
    TraceOptions& options_;
    Surfaces surfaces_;
    const toolkit::SpinModel& Countx_;
    const toolkit::SpinModel& CountY_;
    formula::ErrorReporter& reporter_;
    TraceHost& host_;

    bool running_ = false;
    std::optional<toolkit::Canvas::LineBatch> windowLines_, pictureLines_;
    std::vector<TraceSample> samples_;
    TraceSummary summary_;
    std::chrono::steady_clock::time_point lastInput_;
    bool FirstPoint_ = true;  // also set again by a gap: the next good point starts a line
    int PrevRow_ = 0;
};

}  // namespace plotting
