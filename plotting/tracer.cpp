// SPDX-License-Identifier: GPL-3.0-or-later

#include "plotting/tracer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "formula/arithmetic.h"
#include "formula/errors.h"
#include "formula/stored_real.h"
#include "plotting/column_values.h"

namespace plotting {

using formula::StoredReal;

std::chrono::microseconds PauseForSpeed(int DrawSpeed) {
    return (kFastestDrawSpeed - std::clamp(DrawSpeed, 0, kFastestDrawSpeed)) * kDelayUnit;
}

namespace {

// Floor division: the whole number of units at or below a height, on both sides of the axis.
std::int64_t unitsAtOrBelow(std::int64_t height, std::int64_t unit) {
    std::int64_t units = height / unit;
    if (height % unit != 0 && height < 0) --units;
    return units;
}

// The pixel row of an unrounded position. Rows far off the area keep their side of it: a
// curve leaving the top stays above. Each arithmetic computes the position in its own
// precision (long double for the first version's, double for the standard one).
template <typename Real>
int rowOf(Real position, int AreaHeight) {
    const Real limit = Real(2) * AreaHeight;
    if (position <= -limit) return -2 * AreaHeight;
    if (position >= limit) return 2 * AreaHeight;
    return static_cast<int>(std::trunc(position));
}

}  // namespace

std::optional<formula::StoredReal> LegacyValue(formula::CompiledFormula& CodedFormula, int column,
                                              const GraphFrame& frame,
                                              formula::ErrorReporter& reporter) {
    try {
        // Every intermediate value is stored, as the evaluator stores its own: the rows
        // depend on it, since y values read from two-decimal text times UnitY land just
        // beside whole numbers.
        const StoredReal unitX = formula::SafeDivisor(StoredReal::fromInt(frame.UnitX));
        const StoredReal x = StoredReal::fromExtended(
            static_cast<long double>(std::int64_t(column) - frame.OriginX) / unitX.extended());
        formula::EvalContext context{reporter, formula::FrameRows{frame.OriginY, frame.AreaHeight}};
        return CodedFormula.evaluate(x, context);
    } catch (const formula::EvaluationError&) {
        return std::nullopt;
    }
}

std::optional<int> LegacyRow(std::optional<formula::StoredReal> value, int sign,
                             const GraphFrame& frame, bool integerPartOnly) {
    if (!value) return std::nullopt;
    int row = 0;
    try {
        StoredReal y = *value;
        if (sign != 1) y = StoredReal::fromExtended(y.extended() * sign);
        const StoredReal position =
            StoredReal::fromExtended(static_cast<long double>(frame.OriginY) -
                                     y.extended() * static_cast<long double>(frame.UnitY));

        row = rowOf(position.extended(), frame.AreaHeight);
    } catch (const formula::EvaluationError&) {
        return std::nullopt;
    }

    if (integerPartOnly) {
        const std::int64_t height = std::int64_t(frame.OriginY) - row;
        const std::int64_t unit = frame.UnitY;
        row = static_cast<int>(frame.OriginY - unitsAtOrBelow(height, unit) * unit);
    }
    return row;
}

std::optional<int> SampleRow(formula::CompiledFormula& CodedFormula, int column, int sign,
                             const GraphFrame& frame, bool integerPartOnly,
                             formula::ErrorReporter& reporter) {
    return LegacyRow(LegacyValue(CodedFormula, column, frame, reporter), sign, frame,
                     integerPartOnly);
}

CurveTracer::CurveTracer(GraphFrame& frame, TraceOptions& options, const Surfaces& surfaces,
                         const toolkit::SpinModel& Countx, const toolkit::SpinModel& CountY,
                         formula::ErrorReporter& reporter, TraceHost& host)
    : frame_(frame),
      options_(options),
      surfaces_(surfaces),
      Countx_(Countx),
      CountY_(CountY),
      reporter_(reporter),
      host_(host) {}

QString UndefinedNote(const TraceSummary& summary) {
    if (summary.undefinedSamples == 0) return {};
    // Nothing at all was drawn: "at some x" would have the pupil look for the rest of it.
    if (summary.finished && summary.undefinedSamples == summary.samples) {
        return QStringLiteral("غير معرّفة في كل المجال الظاهر");
    }
    // Division by zero is named only when it is the whole story: 1\س+لـغ(س) has no value on a
    // whole half of the axis, not just where the divisor is 0.
    if (summary.divisionByZeroSamples == summary.undefinedSamples) {
        return QStringLiteral("قسمة على الصفر عند بعض قيم س");
    }
    return QStringLiteral("الدالة غير معرّفة عند بعض قيم س");
}

namespace {

double standardX(double column, const GraphFrame& frame) {
    return (column - frame.OriginX) / static_cast<double>(frame.UnitX);
}

}  // namespace

formula::standard::Value StandardValue(const formula::standard::Program& formula, int column,
                                       const GraphFrame& frame) {
    return formula.evaluate(standardX(column, frame));
}

StandardSample StandardSampleOf(formula::standard::Value v, int sign, const GraphFrame& frame,
                                bool integerPartOnly) {
    StandardSample sample;
    sample.undefined = v.undefined;
    if (!v.defined()) return sample;
    sample.value = v.value * sign;
    // The whole part is taken of the value itself, so that 0.99 stays on the axis and -0.01
    // drops to -1 whatever pixel the unrounded value falls on.
    const double shown = integerPartOnly ? std::floor(sample.value) : sample.value;
    sample.position = frame.OriginY - shown * frame.UnitY;

    sample.row = rowOf(sample.position, frame.AreaHeight);
    return sample;
}

StandardSample SampleStandard(const formula::standard::Program& formula, int column, int sign,
                              const GraphFrame& frame, bool integerPartOnly) {
    return StandardSampleOf(StandardValue(formula, column, frame), sign, frame, integerPartOnly);
}

bool CrossesContinuously(const formula::standard::Program& formula, int column, int sign,
                         const GraphFrame& frame, const StandardSample& previous,
                         const StandardSample& current) {
    const auto above = [](const StandardSample& s) { return s.position < 0.0; };
    const auto below = [&](const StandardSample& s) { return s.position >= frame.AreaHeight; };
    const bool oppositeSides =
        (above(previous) && below(current)) || (below(previous) && above(current));
    if (!oppositeSides) return true;
    const formula::standard::Value half = formula.evaluate(standardX(column - 0.5, frame));
    if (!half.defined()) return false;
    const double value = half.value * sign;
    return std::min(previous.value, current.value) <= value &&
           value <= std::max(previous.value, current.value);
}

void CurveTracer::DrawPoint(int X, int Y) {
    surfaces_.both([&](toolkit::Canvas& c) { c.lineTo(X, Y); });
}

void CurveTracer::moveBoth(int x, int y) {
    surfaces_.both([&](toolkit::Canvas& c) { c.moveTo(x, y); });
}

void CurveTracer::inputIfDue(bool paused) {
    if (!paused && !host_.takesInput()) return;
    if (!paused && host_.now() - lastInput_ < kInputInterval) return;
    releaseLines();
    host_.handleInput();
    holdLines();
    lastInput_ = host_.now();
}

void CurveTracer::holdLines() {
    if (windowLines_) return;
    windowLines_.emplace(surfaces_.window());
    pictureLines_.emplace(surfaces_.picture());
}

void CurveTracer::releaseLines() {
    windowLines_.reset();
    pictureLines_.reset();
}

void CurveTracer::DrawFunction(std::string_view CodedFormula, unsigned Passes,
                               ColumnValues* values) {
    if (running_) return;
    running_ = true;
    struct Finish {
        CurveTracer& tracer;
        ~Finish() {
            tracer.releaseLines();
            tracer.running_ = false;
        }
    } finish{*this};

    samples_.clear();
    summary_ = {};
    FirstPoint_ = true;
    surfaces_.both([&](toolkit::Canvas& c) { c.setPenColor(frame_.LineColor); });
    lastInput_ = host_.now();

    // The window keeps handling input while this runs; the frame traced is the one the
    // trace started with, whatever happens to the window's frame meanwhile. Its unit lengths
    // are the unit boxes' (whose handlers alone write them into the frame).
    GraphFrame frame = frame_;
    frame.UnitX = Countx_.value();
    frame.UnitY = CountY_.value();
    if (frame.UnitX < 1 || frame.UnitY < 1) return;  // the unit boxes never go below 2
    holdLines();
    drawGridDots(frame);
    // The curve's lines in the chosen width; the frame and the dots are painted thin.
    struct Width {
        const Surfaces& surfaces;
        Width(const Surfaces& surfaces, int width) : surfaces(surfaces) {
            surfaces.both([&](toolkit::Canvas& c) { c.setPenWidth(width); });
        }
        ~Width() {
            surfaces.both([](toolkit::Canvas& c) { c.setPenWidth(1); });
        }
    } width(surfaces_, std::clamp(options_.lineWidth, 1, 3));
    if (values != nullptr) values->aim(CodedFormula, options_.arithmetic, frame);
    if (options_.arithmetic == formula::Arithmetic::Standard) {
        std::optional<formula::standard::Program> own;
        if (values == nullptr) own.emplace(CodedFormula);
        const formula::standard::Program& prepared = own ? *own : values->standardProgram();
        for (unsigned pass = 1; pass <= Passes && !options_.StopRequested; ++pass) {
            traceStandardColumns(prepared, values, frame, Passes, static_cast<int>(pass));
        }
        summary_.finished = !options_.StopRequested;
        return;
    }
    std::optional<formula::CompiledFormula> own;
    if (values == nullptr) own.emplace(CodedFormula);
    for (unsigned pass = 1; pass <= Passes && !options_.StopRequested; ++pass) {
        traceColumns(own ? &*own : nullptr, values, frame, Passes, static_cast<int>(pass));
    }
}

// A dot one pixel left of every whole-unit point of the frame.
void CurveTracer::drawGridDots(const GraphFrame& frame) {
    const int x0 = ((frame.OriginX % frame.UnitX) + frame.UnitX) % frame.UnitX;
    const int y0 = ((frame.OriginY % frame.UnitY) + frame.UnitY) % frame.UnitY;
    for (int x = x0; x < frame.AreaWidth && !options_.StopRequested; x += frame.UnitX) {
        for (int y = y0; y < frame.AreaHeight && !options_.StopRequested; y += frame.UnitY) {
            surfaces_.both([&](toolkit::Canvas& c) {
                c.moveTo(x - 1, y);
                c.lineTo(x, y);
            });
        }
        inputIfDue(false);
    }
}

void CurveTracer::traceColumns(formula::CompiledFormula* CodedFormula, ColumnValues* values,
                               const GraphFrame& frame, unsigned Passes, int pass) {
    const int sign = Passes == 2 && pass > 1 ? -1 : 1;
    const bool integerPartOnly = options_.IntegerPartOnly;
    for (int x = 0; x <= frame.AreaWidth && !options_.StopRequested; ++x) {
        const std::chrono::microseconds pause = PauseForSpeed(options_.DrawSpeed);
        if (pause.count() > 0) {
            releaseLines();
            host_.pause(pause);
            holdLines();
        }

        const std::optional<int> row = LegacyRow(
            values != nullptr ? values->legacy(x) : LegacyValue(*CodedFormula, x, frame, reporter_),
            sign, frame, integerPartOnly);
        samples_.push_back({pass, x, row});
        penTo(x, row, Passes, pass, integerPartOnly);
        inputIfDue(pause.count() > 0);
    }
}

void CurveTracer::traceStandardColumns(const formula::standard::Program& formula,
                                       ColumnValues* values, const GraphFrame& frame,
                                       unsigned Passes, int pass) {
    using formula::standard::Undefined;
    const int sign = Passes == 2 && pass > 1 ? -1 : 1;
    const bool integerPartOnly = options_.IntegerPartOnly;
    StandardSample previous;
    for (int x = 0; x <= frame.AreaWidth && !options_.StopRequested; ++x) {
        const std::chrono::microseconds pause = PauseForSpeed(options_.DrawSpeed);
        if (pause.count() > 0) {
            releaseLines();
            host_.pause(pause);
            holdLines();
        }

        const StandardSample sample = StandardSampleOf(
            values != nullptr ? values->standard(x) : StandardValue(formula, x, frame), sign, frame,
            integerPartOnly);
        ++summary_.samples;
        if (sample.undefined != Undefined::None) {
            ++summary_.undefinedSamples;
            if (sample.undefined == Undefined::DivisionByZero) ++summary_.divisionByZeroSamples;
        }
        const bool broken = x > 0 && previous.row && sample.row &&
                            !CrossesContinuously(formula, x, sign, frame, previous, sample);
        samples_.push_back({pass, x, sample.row, broken});
        if (broken) FirstPoint_ = true;  // the next line starts here
        penTo(x, sample.row, Passes, pass, integerPartOnly);
        previous = sample;
        inputIfDue(pause.count() > 0);
    }
}

// Carries the pen of both surfaces to a column's point, or leaves a gap where it has none.
void CurveTracer::penTo(int x, std::optional<int> row, unsigned Passes, int pass,
                        bool integerPartOnly) {
    if (x == 0) {
        // Column 0 only places the pen for the mirror pass, which goes on from there
        // (or, when it failed, starts afresh at its first good column).
        if (Passes == 2) {
            if (row) moveBoth(0, *row);
            if (pass > 1) FirstPoint_ = !row;
        }
    } else if (!row) {
        FirstPoint_ = true;  // a gap: the next good point starts a new line
    } else {
        if (FirstPoint_) {
            FirstPoint_ = false;
            moveBoth(x, *row);
            PrevRow_ = *row;
        }
        if (integerPartOnly && *row != PrevRow_) {
            moveBoth(x - 1, *row);  // the step is left open; the run starts a column back
        } else {
            DrawPoint(x, *row);
        }
        PrevRow_ = *row;
    }
}

}  // namespace plotting
