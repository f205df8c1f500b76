// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string_view>

#include "formula/arithmetic.h"
#include "formula/notation.h"
#include "formula/reporter.h"
#include "formula/stored_real.h"

namespace formula {

// What one evaluation needs besides the formula and the variable.
struct EvalContext {
    ErrorReporter& reporter;  // division by zero shows its box here
    FrameRows frame;          // for the logarithm of 0
};

// The value of a coded formula at X. The formula is reduced as text: the variable is
// written in with two decimals, brackets and function arguments are reduced recursively,
// each plain stretch operator by operator, every result written back as decimal text.
// Throws EvaluationError (overflow, invalid operation, empty text).
StoredReal EvaluateFormula(std::string_view coded, StoredReal x, EvalContext& ctx);

// The routines of the reduction, exposed for tests. Positions are 1-based.
StoredReal ReduceTerms(Text text, StoredReal x, EvalContext& ctx);
StoredReal EvaluateSegment(Text text, EvalContext& ctx);
void ReduceOperator(char op, Text& text, EvalContext& ctx);
void SubstituteVariable(Text& text, StoredReal x);
std::size_t MatchBracket(std::string_view text, std::size_t start);

}  // namespace formula
