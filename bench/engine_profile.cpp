// SPDX-License-Identifier: GPL-3.0-or-later

// A fixed amount of engine work for instruction-level profilers (callgrind), where the
// benchmark's own timing loop would make the counts vary from run to run:
//
//   zulvano-engine-profile [prepared|text|standard] [FORMULA-INDEX|all] [ROUNDS]
//
// evaluates the formulas of the benchmark set at its values, ROUNDS times (5 unless
// given). Everything worth counting happens inside evaluateRounds, so
//   valgrind --tool=callgrind --toggle-collect='*evaluateRounds*' zulvano-engine-profile
// counts the evaluations alone; divide by 1921 x ROUNDS for one evaluation.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/formula_set.h"
#include "formula/compiled_formula.h"
#include "formula/reducer.h"
#include "formula/standard.h"

namespace {

double sink = 0;

enum class Engine { Text, Prepared, Standard };

[[gnu::noinline]] void evaluateRounds(const std::string& coded, Engine engine, int rounds,
                                      const std::vector<formula::StoredReal>& xs) {
    formula::CompiledFormula compiled(coded);
    const formula::standard::Program standard(engine == Engine::Standard ? coded : std::string());
    formula::CollectingReporter reporter;
    formula::EvalContext ctx{reporter, {240, 480}};
    for (int r = 0; r < rounds; ++r) {
        for (const formula::StoredReal x : xs) {
            switch (engine) {
                case Engine::Text:
                    sink += formula::EvaluateFormula(coded, x, ctx).toDouble();
                    break;
                case Engine::Prepared: sink += compiled.evaluate(x, ctx).toDouble(); break;
                case Engine::Standard: sink += standard.evaluate(x.toDouble()).value; break;
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const Engine engine = argc < 2                             ? Engine::Prepared
                          : std::strcmp(argv[1], "text") == 0     ? Engine::Text
                          : std::strcmp(argv[1], "standard") == 0 ? Engine::Standard
                                                                  : Engine::Prepared;
    const bool all = argc < 3 || std::strcmp(argv[2], "all") == 0;
    const int only = all ? -1 : std::atoi(argv[2]);
    const int rounds = argc < 4 ? 5 : std::atoi(argv[3]);
    std::vector<formula::StoredReal> xs;
    for (int i = 0; i < bench::kValues; ++i) {
        xs.push_back(formula::StoredReal::fromDouble(bench::valueAt(i)));
    }
    for (int k = 0; k < static_cast<int>(bench::kFormulas.size()); ++k) {
        if (all || k == only) {
            evaluateRounds(bench::coded(bench::kFormulas[static_cast<std::size_t>(k)].arabic),
                           engine, rounds, xs);
        }
    }
    std::printf("%.17g\n", sink);
    return 0;
}
