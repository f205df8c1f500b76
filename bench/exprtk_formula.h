// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// ExprTk, a second compiled evaluator to measure the standard arithmetic against. Its
// header is large and slow to compile, so only exprtk_bench.cpp includes it; the rest of
// the benchmark sees this plain interface.

#include <memory>
#include <string>

namespace bench {

// A formula of the set in ExprTk's notation: the Latin one, with ExprTk's name for the
// natural logarithm (log, where muparser also takes ln).
std::string exprtkSpelling(const char* latin);

// A formula compiled once by ExprTk, evaluated at one x at a time. Throws when ExprTk
// refuses the text.
class ExprtkFormula {
public:
    explicit ExprtkFormula(const char* latin);
    ~ExprtkFormula();
    ExprtkFormula(const ExprtkFormula&) = delete;
    ExprtkFormula& operator=(const ExprtkFormula&) = delete;

    double evaluate(double x);

    // ExprTk's own objects, known only where its header is included.
    struct Compiled;

private:
    std::unique_ptr<Compiled> compiled_;
};

}  // namespace bench
