// Per-evaluation cost of the formula engine, side by side with muparser on the same formulas
// written in Latin notation, at values spread over -24 .. 24.

#include <benchmark/benchmark.h>
#include <muParser.h>

#include <vector>

#include "bench/formula_set.h"
#include "formula/compiled_formula.h"
#include "formula/reducer.h"

namespace {

using bench::coded;
using bench::kFormulas;
using bench::valueAt;

// The values are made before timing, as doubles for muparser and stored for the engine,
// so that each loop times the evaluation and a table look-up, nothing else.
const std::vector<double>& doubleValues() {
    static const std::vector<double> values = [] {
        std::vector<double> v;
        for (int i = 0; i < bench::kValues; ++i) v.push_back(valueAt(i));
        return v;
    }();
    return values;
}

const std::vector<formula::StoredReal>& storedValues() {
    static const std::vector<formula::StoredReal> values = [] {
        std::vector<formula::StoredReal> v;
        for (const double x : doubleValues()) v.push_back(formula::StoredReal::fromDouble(x));
        return v;
    }();
    return values;
}

void BM_TextReducer(benchmark::State& state) {
    const std::string f = coded(kFormulas[static_cast<std::size_t>(state.range(0))].arabic);
    formula::CollectingReporter reporter;
    formula::EvalContext ctx{reporter, {240, 480}};
    const auto& xs = storedValues();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(formula::EvaluateFormula(f, xs[i], ctx));
        if (++i == xs.size()) i = 0;
    }
    state.SetLabel(kFormulas[static_cast<std::size_t>(state.range(0))].latin);
}

void BM_Prepared(benchmark::State& state) {
    formula::CompiledFormula f(coded(kFormulas[static_cast<std::size_t>(state.range(0))].arabic));
    formula::CollectingReporter reporter;
    formula::EvalContext ctx{reporter, {240, 480}};
    const auto& xs = storedValues();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.evaluate(xs[i], ctx));
        if (++i == xs.size()) i = 0;
    }
    state.SetLabel(kFormulas[static_cast<std::size_t>(state.range(0))].latin);
}

void BM_Muparser(benchmark::State& state) {
    mu::Parser parser;
    double x = 0;
    parser.DefineVar("x", &x);
    parser.SetExpr(kFormulas[static_cast<std::size_t>(state.range(0))].latin);
    parser.Eval();  // compiles to bytecode once, as the engine prepares once
    const auto& xs = doubleValues();
    std::size_t i = 0;
    for (auto _ : state) {
        x = xs[i];
        benchmark::DoNotOptimize(parser.Eval());
        if (++i == xs.size()) i = 0;
    }
    state.SetLabel(kFormulas[static_cast<std::size_t>(state.range(0))].latin);
}

BENCHMARK(BM_TextReducer)->DenseRange(0, kFormulas.size() - 1);
BENCHMARK(BM_Prepared)->DenseRange(0, kFormulas.size() - 1);
BENCHMARK(BM_Muparser)->DenseRange(0, kFormulas.size() - 1);

}  // namespace

BENCHMARK_MAIN();
