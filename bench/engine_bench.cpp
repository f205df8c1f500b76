// SPDX-License-Identifier: GPL-3.0-or-later

// Per-evaluation cost of the formula engines, side by side with two compiled evaluators,
// muparser and ExprTk, on the same formulas written in Latin notation, at the same values
// spread over -24 .. 24, taken in the same order by every loop. The standard arithmetic's
// prepared program is measured against ExprTk, the legacy engine (text reducer and
// prepared formula) against muparser.
//
// Before anything is timed, the standard program, muparser and ExprTk are made to work out
// every formula at every value, and the benchmark stops if they do not agree: each loop
// must be timing the same work.

#include <benchmark/benchmark.h>
#include <muParser.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/exprtk_formula.h"
#include "bench/formula_set.h"
#include "formula/compiled_formula.h"
#include "formula/reducer.h"
#include "formula/standard.h"

namespace {

using bench::coded;
using bench::doubleValues;
using bench::kFormulas;

// The values stored for the legacy engine, made before timing like the doubles.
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

void BM_Standard(benchmark::State& state) {
    const auto& pair = kFormulas[static_cast<std::size_t>(state.range(0))];
    const formula::standard::Program program(coded(pair.arabic));
    const auto& xs = doubleValues();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(program.evaluate(xs[i]));
        if (++i == xs.size()) i = 0;
    }
    state.SetLabel(pair.latin);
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
BENCHMARK(BM_Standard)->DenseRange(0, kFormulas.size() - 1);
BENCHMARK(BM_Muparser)->DenseRange(0, kFormulas.size() - 1);

// How far apart two evaluators' values may be: they do the same operations in the same
// order, but the libraries may raise whole powers and call the functions differently, a
// few roundings apart.
constexpr double kAgreement = 1e-12;

bool close(double a, double b) {
    return std::fabs(a - b) <= kAgreement * std::max(std::fabs(a), std::fabs(b));
}

// Every formula of the set at every value, by the standard program, muparser and ExprTk:
// where one has a value, all do, and the values are the same to kAgreement. Says how far
// apart they were; stops the program at the first disagreement.
void checkAgreement() {
    double worst = 0.0;
    for (const bench::FormulaPair& pair : kFormulas) {
        const formula::standard::Program program(coded(pair.arabic));
        mu::Parser muparser;
        double muX = 0;
        muparser.DefineVar("x", &muX);
        muparser.SetExpr(pair.latin);
        bench::ExprtkFormula exprtk(pair.latin);
        for (const double x : doubleValues()) {
            const formula::standard::Value standard = program.evaluate(x);
            muX = x;
            const double mu = muparser.Eval();
            const double tk = exprtk.evaluate(x);
            const bool defined = standard.defined();
            const bool agree =
                defined == std::isfinite(mu) && defined == std::isfinite(tk) &&
                (!defined || (close(standard.value, mu) && close(standard.value, tk)));
            if (!agree) {
                std::fprintf(stderr,
                             "The evaluators do not agree on %s at x = %.17g:\n"
                             "  standard %.17g%s\n  muparser %.17g\n  ExprTk   %.17g\n",
                             pair.latin, x, standard.value, defined ? "" : " (undefined)", mu, tk);
                std::abort();
            }
            if (defined && standard.value != 0.0) {
                const double scale = std::fabs(standard.value);
                worst = std::max({worst, std::fabs(mu - standard.value) / scale,
                                  std::fabs(tk - standard.value) / scale});
            }
        }
    }
    std::fprintf(stderr,
                 "standard, muparser and ExprTk agree on the %zu formulas at the %d values "
                 "(largest relative difference %.3g)\n",
                 kFormulas.size(), bench::kValues, worst);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    checkAgreement();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
