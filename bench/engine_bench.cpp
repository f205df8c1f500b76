// Per-evaluation cost of the formula engine, side by side with muparser on the same formulas
// written in Latin notation, at values spread over -24 .. 24.

#include <benchmark/benchmark.h>
#include <muParser.h>

#include "bench/formula_set.h"
#include "formula/compiled_formula.h"
#include "formula/reducer.h"

namespace {

using bench::coded;
using bench::kFormulas;
using bench::valueAt;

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
