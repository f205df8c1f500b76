// SPDX-License-Identifier: GPL-3.0-or-later

#include "plotting/curve_sampler.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "formula/compiled_formula.h"
#include "formula/reporter.h"
#include "formula/standard.h"

namespace plotting {

namespace {

// Takes the first version's boxes and forgets them: they were shown when the curve was drawn.
class DroppedBoxes : public formula::ErrorReporter {
public:
    void showErrorBox(const std::string&) override {}
};

GraphFrame frameOf(const SampleView& view) {
    GraphFrame frame;
    frame.AreaWidth = view.areaWidth;
    frame.AreaHeight = view.areaHeight;
    frame.OriginX = view.originX;
    frame.OriginY = view.originY;
    frame.UnitX = view.unitX;
    frame.UnitY = view.unitY;
    return frame;
}

}  // namespace

SampleView sampleViewOf(const GraphFrame& frame, double density) {
    return {frame.AreaWidth, frame.AreaHeight, frame.OriginX, frame.OriginY,
            frame.UnitX,     frame.UnitY,      density};
}

struct CurveSampler::State {
    Curve curve;
    std::optional<formula::standard::Program> standard;
    std::optional<formula::CompiledFormula> legacy;
    int evaluations = 0;
};

CurveSampler::CurveSampler(const Curve& curve) : state_(std::make_unique<State>()) {
    state_->curve = curve;
    if (curve.arithmetic == formula::Arithmetic::Standard) {
        state_->standard.emplace(curve.coded);
    } else {
        state_->legacy.emplace(curve.coded);
    }
}

CurveSampler::~CurveSampler() = default;
CurveSampler::CurveSampler(CurveSampler&&) noexcept = default;
CurveSampler& CurveSampler::operator=(CurveSampler&&) noexcept = default;

bool CurveSampler::samples(const Curve& curve) const {
    const Curve& own = state_->curve;
    return own.coded == curve.coded && own.arithmetic == curve.arithmetic &&
           own.mirror == curve.mirror && own.integerPart == curve.integerPart;
}

int CurveSampler::evaluations() const {
    return state_->evaluations;
}

SampledCurve CurveSampler::sample(const SampleView& view) {
    SampledCurve out;
    out.summary.finished = true;
    state_->evaluations = 0;
    if (view.unitX < 1 || view.unitY < 1) return out;
    const GraphFrame frame = frameOf(view);
    const Curve& curve = state_->curve;
    const int passes = curve.mirror ? 2 : 1;
    DroppedBoxes boxes;
    for (int pass = 1; pass <= passes; ++pass) {
        const int sign = pass > 1 ? -1 : 1;
        QPolygonF line;
        const auto endLine = [&] {
            if (line.size() > 1) out.lines.push_back(line);
            line.clear();
        };
        StandardSample previous;
        for (int x = 0; x <= view.areaWidth; ++x) {
            ++out.summary.samples;
            ++state_->evaluations;
            std::optional<double> value;
            if (state_->standard) {
                const StandardSample s =
                    SampleStandard(*state_->standard, x, sign, frame, curve.integerPart);
                if (s.undefined != formula::standard::Undefined::None) {
                    ++out.summary.undefinedSamples;
                    if (s.undefined == formula::standard::Undefined::DivisionByZero) {
                        ++out.summary.divisionByZeroSamples;
                    }
                }
                if (s.row && x > 0 && previous.row &&
                    !CrossesContinuously(*state_->standard, x, sign, frame, previous, s)) {
                    endLine();
                }
                if (s.row) value = curve.integerPart ? std::floor(s.value) : s.value;
                previous = s;
            } else {
                const std::optional<formula::StoredReal> v =
                    LegacyValue(*state_->legacy, x, frame, boxes);
                if (v) {
                    const double y = static_cast<double>(v->extended()) * sign;
                    value = curve.integerPart ? std::floor(y) : y;
                }
            }
            if (!value || !std::isfinite(*value)) {
                endLine();
                continue;
            }
            const double y = areaY(view, *value);
            line << QPointF(x + 0.5, std::clamp(y, -1e6, 1e6));
        }
        endLine();
    }
    return out;
}

SampledCurve sampleCurve(const Curve& curve, const SampleView& view) {
    CurveSampler sampler(curve);
    return sampler.sample(view);
}

}  // namespace plotting
