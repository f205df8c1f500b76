// SPDX-License-Identifier: GPL-3.0-or-later

// ExprTk's side of the engine benchmark, in a translation unit of its own: its header takes
// most of the benchmark's build time, and nothing else needs it. What ExprTk is not asked to
// do here (strings, loops' break and return, file and vector packages) is left out of the
// build; what makes it fast (its enhanced node types, whole powers unrolled) is kept.

#define exprtk_disable_string_capabilities
#define exprtk_disable_break_continue
#define exprtk_disable_return_statement
#define exprtk_disable_rtl_io
#define exprtk_disable_rtl_io_file
#define exprtk_disable_rtl_vecops
#include <mrpt/3rdparty/exprtk.hpp>

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "bench/exprtk_formula.h"
#include "bench/formula_set.h"

namespace bench {

std::string exprtkSpelling(const char* latin) {
    std::string text = latin;
    for (std::size_t at = text.find("ln("); at != std::string::npos; at = text.find("ln(", at)) {
        text.replace(at, 3, "log(");
    }
    return text;
}

// The variable, the table naming it and the expression that reads it, as ExprTk's own
// examples hold them: the expression keeps a reference to x.
struct ExprtkFormula::Compiled {
    double x = 0.0;
    exprtk::symbol_table<double> symbols;
    exprtk::expression<double> expression;

    explicit Compiled(const char* latin) {
        symbols.add_variable("x", x);
        expression.register_symbol_table(symbols);
        exprtk::parser<double> parser;
        const std::string text = exprtkSpelling(latin);
        if (!parser.compile(text, expression)) {
            throw std::runtime_error("ExprTk refuses " + text + ": " + parser.error());
        }
    }
};

ExprtkFormula::ExprtkFormula(const char* latin) : compiled_(std::make_unique<Compiled>(latin)) {}
ExprtkFormula::~ExprtkFormula() = default;

double ExprtkFormula::evaluate(double x) {
    compiled_->x = x;
    return compiled_->expression.value();
}

namespace {

// ExprTk compiles once, then each evaluation sets x and walks its tree, inlined here as in
// a program that uses it directly.
void BM_Exprtk(benchmark::State& state) {
    const FormulaPair& pair = kFormulas[static_cast<std::size_t>(state.range(0))];
    ExprtkFormula::Compiled f(pair.latin);
    const auto& xs = doubleValues();
    std::size_t i = 0;
    for (auto _ : state) {
        f.x = xs[i];
        benchmark::DoNotOptimize(f.expression.value());
        if (++i == xs.size()) i = 0;
    }
    state.SetLabel(pair.latin);
}

BENCHMARK(BM_Exprtk)->DenseRange(0, kFormulas.size() - 1);

}  // namespace
}  // namespace bench
