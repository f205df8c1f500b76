// Per-evaluation cost of the formula engine, side by side with muparser on the same formulas
// written in Latin notation, at values spread over -24 .. 24.

#include <benchmark/benchmark.h>
#include <muParser.h>

#include <array>
#include <string>

#include "formula/checker.h"
#include "formula/compiled_formula.h"
#include "formula/notation.h"
#include "formula/reducer.h"

namespace {

struct FormulaPair {
    const char* arabic;  // typed, UTF-8
    const char* latin;   // the same for muparser
};

// A 60-character formula with four functions and nested brackets closes the set.
constexpr std::array<FormulaPair, 6> kFormulas{{
    {"س", "x"},
    {"جـا(س)", "sin(x)"},
    {"2*س^2+3*س-1", "2*x^2+3*x-1"},
    {"جـا(س)*جتا(س)+جـا(س)*جـا(س)", "sin(x)*cos(x)+sin(x)*sin(x)"},
    {"لـغ(|||(س)+1)\\(س^2+1)", "ln(abs(x)+1)/(x^2+1)"},
    {"جـا(2*س+1)*جتا(س\\3-(س-1)^2)+لـغ(جذر(س^2+(2*س-1)^2)+1)-3.75*س",
     "sin(2*x+1)*cos(x/3-(x-1)^2)+ln(sqrt(x^2+(2*x-1)^2)+1)-3.75*x"},
}};

constexpr int kValues = 97;
double valueAt(std::int64_t i) {
    return -24.0 + 48.0 * static_cast<double>(i % kValues) / (kValues - 1);
}

std::string coded(const char* arabic) {
    formula::Text text = formula::cp1256FromUtf8(arabic);
    formula::correct(text);
    formula::CollectingReporter reporter;
    formula::Text out;
    formula::FindError(text, out, reporter);
    return out;
}

void BM_TextReducer(benchmark::State& state) {
    const std::string f = coded(kFormulas[static_cast<std::size_t>(state.range(0))].arabic);
    formula::CollectingReporter reporter;
    formula::EvalContext ctx{reporter, {240, 480}};
    std::int64_t i = 0;
    for (auto _ : state) {
        const auto x = formula::StoredReal::fromExtended(valueAt(i++));
        benchmark::DoNotOptimize(formula::EvaluateFormula(f, x, ctx));
    }
    state.SetLabel(kFormulas[static_cast<std::size_t>(state.range(0))].latin);
}

void BM_Prepared(benchmark::State& state) {
    formula::CompiledFormula f(coded(kFormulas[static_cast<std::size_t>(state.range(0))].arabic));
    formula::CollectingReporter reporter;
    formula::EvalContext ctx{reporter, {240, 480}};
    std::int64_t i = 0;
    for (auto _ : state) {
        const auto x = formula::StoredReal::fromExtended(valueAt(i++));
        benchmark::DoNotOptimize(f.evaluate(x, ctx));
    }
    state.SetLabel(kFormulas[static_cast<std::size_t>(state.range(0))].latin);
}

void BM_Muparser(benchmark::State& state) {
    mu::Parser parser;
    double x = 0;
    parser.DefineVar("x", &x);
    parser.SetExpr(kFormulas[static_cast<std::size_t>(state.range(0))].latin);
    parser.Eval();  // compiles to bytecode once, as the engine prepares once
    std::int64_t i = 0;
    for (auto _ : state) {
        x = valueAt(i++);
        benchmark::DoNotOptimize(parser.Eval());
    }
    state.SetLabel(kFormulas[static_cast<std::size_t>(state.range(0))].latin);
}

BENCHMARK(BM_TextReducer)->DenseRange(0, kFormulas.size() - 1);
BENCHMARK(BM_Prepared)->DenseRange(0, kFormulas.size() - 1);
BENCHMARK(BM_Muparser)->DenseRange(0, kFormulas.size() - 1);

}  // namespace

BENCHMARK_MAIN();
