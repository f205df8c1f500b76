// SPDX-License-Identifier: GPL-3.0-or-later

#include "plotting/curve_value.h"

#include <cmath>

#include "formula/compiled_formula.h"
#include "formula/errors.h"
#include "formula/reporter.h"
#include "formula/standard.h"
#include "formula/stored_real.h"
#include "plotting/tracer.h"

namespace plotting {

struct CurveValues::Prepared {
    explicit Prepared(const std::string& coded) : standard(coded), legacy(coded) {}
    formula::standard::Program standard;
    formula::CompiledFormula legacy;
    // The first version's arithmetic shows boxes for a division by zero; the trace point
    // shows none (the curve's draw showed them).
    formula::CollectingReporter quiet;
};

CurveValues::CurveValues(const Curve& curve, const GraphFrame& frame)
    : curve_(curve), frame_(frame), prepared_(std::make_unique<Prepared>(curve.coded)) {}

CurveValues::~CurveValues() = default;

CurvePoint CurveValues::at(int column) {
    CurvePoint point;
    point.x = (column - frame_.OriginX) / static_cast<double>(frame_.UnitX);
    if (curve_.arithmetic == formula::Arithmetic::Standard) {
        const StandardSample sample =
            SampleStandard(prepared_->standard, column, 1, frame_, curve_.integerPart);
        if (sample.undefined != formula::standard::Undefined::None) return point;
        point.y = curve_.integerPart ? std::floor(sample.value) : sample.value;
        point.row = sample.row;
        return point;
    }

    // The row as the tracer finds it, and the value by the same evaluation.
    point.row = SampleRow(prepared_->legacy, column, 1, frame_, curve_.integerPart, prepared_->quiet);
    if (!point.row) return point;
    if (curve_.integerPart) {
        // Dropped to a whole unit by pixels, as it is drawn.
        point.y = std::round(static_cast<double>(frame_.OriginY - *point.row) / frame_.UnitY);
        return point;
    }
    try {
        using formula::StoredReal;
        const StoredReal unitX = formula::SafeDivisor(StoredReal::fromInt(frame_.UnitX));
        const StoredReal x = StoredReal::fromExtended(
            static_cast<long double>(std::int64_t(column) - frame_.OriginX) / unitX.extended());
        formula::EvalContext context{prepared_->quiet,
                                     formula::FrameRows{frame_.OriginY, frame_.AreaHeight}};
        point.y = static_cast<double>(prepared_->legacy.evaluate(x, context).extended());
    } catch (const formula::EvaluationError&) {
        point.row.reset();
    }
    return point;
}

std::optional<double> CurveValues::valueAt(double x) {
    std::optional<double> value;
    if (curve_.arithmetic == formula::Arithmetic::Standard) {
        const formula::standard::Value result = prepared_->standard.evaluate(x);
        if (!result.defined()) return value;
        value = result.value;
    } else {
        try {
            formula::EvalContext context{prepared_->quiet,
                                         formula::FrameRows{frame_.OriginY, frame_.AreaHeight}};
            const std::size_t boxes = prepared_->quiet.boxes.size();
            value = static_cast<double>(
                prepared_->legacy.evaluate(formula::StoredReal::fromDouble(x), context).extended());
            // The first version carries on after a division by zero with a stand-in value
            // and a box; there the curve has no value.
            if (prepared_->quiet.boxes.size() != boxes) return std::nullopt;
        } catch (const formula::EvaluationError&) {
            return value;
        }
    }
    if (!std::isfinite(*value)) return std::nullopt;
    if (curve_.integerPart) value = std::floor(*value);
    return value;
}

}  // namespace plotting
