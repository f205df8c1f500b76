// SPDX-License-Identifier: GPL-3.0-or-later

// Fuzzes the formula engine. The input is "X<TAB>FORMULA" as bytes of the code page: the
// formula goes through what the draw command does to it (correct, drop one trailing tatweel,
// check) and is evaluated at X and at a few fixed values, by the text reducer and by the
// prepared formula, which must agree bit for bit. Short texts are also evaluated without the
// check, to make sure no text at all can crash or hang the reducer.
//
// The same texts are evaluated in the standard arithmetic, by the plain walk and by the
// prepared program, at the same values as doubles, at X read as a double (which may be
// infinite or NaN), and at a few doubles the legacy values cannot hold (-0, infinities,
// NaN, the largest and the smallest): both must give the same value bits and the same
// reason for having none; and a formula the checker passes must be one the standard grammar
// reads.

#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formula/checker.h"
#include "formula/compiled_formula.h"
#include "formula/decimal_text.h"
#include "formula/errors.h"
#include "formula/notation.h"
#include "formula/reducer.h"
#include "formula/standard.h"

namespace {

struct Outcome {
    std::optional<std::uint64_t> bits;
    std::optional<formula::EvaluationFailure> failure;
    std::vector<std::string> boxes;
    bool operator==(const Outcome&) const = default;
};

template <typename Evaluate>
Outcome outcomeOf(Evaluate&& evaluate) {
    Outcome o;
    formula::CollectingReporter reporter;
    formula::EvalContext ctx{reporter, {237, 473}};
    try {
        o.bits = std::bit_cast<std::uint64_t>(evaluate(ctx).toDouble());
    } catch (const formula::EvaluationError& e) {
        o.failure = e.failure();
    }
    o.boxes = std::move(reporter.boxes);
    return o;
}

void evaluateBothWays(const std::string& coded, const std::vector<formula::StoredReal>& xs) {
    formula::CompiledFormula compiled(coded);
    for (const formula::StoredReal x : xs) {
        const Outcome text = outcomeOf(
            [&](formula::EvalContext& ctx) { return formula::EvaluateFormula(coded, x, ctx); });
        const Outcome fast = outcomeOf([&](formula::EvalContext& ctx) { return compiled.evaluate(x, ctx); });
        if (!(text == fast)) __builtin_trap();
    }
}

void evaluateStandardBothWays(const std::string& coded, const std::vector<double>& xs) {
    const formula::standard::Program program(coded);
    for (const double x : xs) {
        const formula::standard::Value plain = formula::standard::evaluatePlain(coded, x);
        const formula::standard::Value prepared = program.evaluate(x);
        const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
        if (plain.undefined != prepared.undefined || bits(plain.value) != bits(prepared.value)) {
            __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t tab = input.find('\t');
    const std::string_view xText = input.substr(0, tab == std::string_view::npos ? 0 : tab);
    std::string typed(tab == std::string_view::npos ? input : input.substr(tab + 1));

    std::vector<formula::StoredReal> xs;
    for (const long double v : {0.0L, -1.5L, 0.125L, 3.0L, -1e6L}) {
        xs.push_back(formula::StoredReal::fromExtended(v));
    }
    try {
        xs.push_back(formula::readDecimal(xText));
    } catch (const formula::EvaluationError&) {
    }

    formula::correct(typed);
    if (!typed.empty() && typed.back() == formula::ch::Tatweel) typed.pop_back();
    formula::CollectingReporter checker;
    std::string coded;
    const bool refused = formula::FindError(typed, coded, checker);
    if (refused != !checker.boxes.empty()) __builtin_trap();

    if (!refused || coded.size() <= 300) {
        evaluateBothWays(coded, xs);

        std::vector<double> doubles;
        for (const formula::StoredReal x : xs) doubles.push_back(x.toDouble());
        double typedX = 0.0;
        const std::from_chars_result read =
            std::from_chars(xText.data(), xText.data() + xText.size(), typedX);
        if (read.ec == std::errc{}) doubles.push_back(typedX);
        using limits = std::numeric_limits<double>;
        for (const double v : {-0.0, limits::infinity(), -limits::infinity(), limits::quiet_NaN(),
                               limits::max(), -limits::max(), limits::denorm_min()}) {
            doubles.push_back(v);
        }
        evaluateStandardBothWays(coded, doubles);
        // Every formula the checker passes is one the standard grammar reads.
        if (!refused && formula::standard::evaluatePlain(coded, 0.0).undefined ==
                            formula::standard::Undefined::Malformed) {
            __builtin_trap();
        }
    }
    return 0;
}
