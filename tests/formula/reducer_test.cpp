// SPDX-License-Identifier: GPL-3.0-or-later

#include "formula/reducer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "formula/decimal_text.h"
#include "formula/errors.h"
#include "test_text.h"

using formula::EvaluationError;
using formula::EvaluationFailure;
using formula::StoredReal;
using formula_test::cp;
using formula_test::utf8;

namespace {

// Fixes the exact results of an evaluator that works by rewriting the formula's text: it writes
// the variable's value in, matches brackets and replaces each operation by its result. Values
// written back into the text keep few decimals, so the order of steps changes the answer, and many
// expected values differ from ordinary mathematics. Comparisons are mostly exact, so expectations
// pass through the same storage rounding, computed ones by s and written ones by dec. Evaluation
// cases also count the boxes reported or name the failure that ends them. The last tests call the
// substitution, bracket and operator steps directly.
StoredReal s(long double v) {
    return StoredReal::fromExtended(v);
}

// Values as the reducer writes them back: two decimals, read again.
long double dec(const char* text) {
    // Going through the reducer's own number reader matters because the comparison is exact: a
    // literal such as 0.13L can carry more digits than a stored number.
    return formula::readNumber(text).extended();
}

const long double kSin3 = s(std::sin(3.0L)).extended();

struct EvalCase {
    const char* formula;  // coded, in UTF-8
    long double x;
    long double expected;
    int boxes;
};

class EvaluateFormula : public ::testing::TestWithParam<EvalCase> {};

TEST_P(EvaluateFormula, GivesTheTextReducersValue) {
    const auto& c = GetParam();
    formula::CollectingReporter reporter;
    formula::EvalContext ctx{reporter, {240, 480}};
    const StoredReal v = formula::EvaluateFormula(cp(c.formula), s(c.x), ctx);
    EXPECT_EQ(v.extended(), c.expected) << c.formula << " at " << static_cast<double>(c.x);
    EXPECT_EQ(reporter.boxes.size(), static_cast<std::size_t>(c.boxes)) << c.formula;
}

// Multiplication goes before division, and equal operators group from the right: 8\2*2 is 8\4 = 2,
// and 8\2\2 is 8\1 = 8. A sign belongs to its number, so 5-2^2 is 5 plus (-2)^2 = 9. Text before a
// bracket is reduced first, so 1+2*(3+1) is 3*4 = 12.
INSTANTIATE_TEST_SUITE_P(
    Precedence, EvaluateFormula,
    ::testing::Values(EvalCase{"2^3+1", 0, 9, 0}, EvalCase{"2^(3+1)", 0, 16, 0},
                      EvalCase{"2^3^2", 0, 512, 0}, EvalCase{"8\\2\\2", 0, 8, 0},
                      EvalCase{"(8\\2)\\2", 0, 2, 0}, EvalCase{"8\\2*2", 0, 2, 0},
                      EvalCase{"3*1\\3", 0, 1, 0}, EvalCase{"1\\3*3", 0, dec("0.11"), 0},
                      EvalCase{"5-2-1", 0, 2, 0}, EvalCase{"8-2*3", 0, 2, 0},
                      EvalCase{"2-(-3)", 0, 5, 0}, EvalCase{"-2^2", 0, 4, 0},
                      EvalCase{"5-2^2", 0, 9, 0},
                      // operator rank does not reach across a bracket term
                      EvalCase{"1+2*(3+1)", 0, 12, 0},
                      // square and curly brackets are reduced like round ones
                      EvalCase{"[1+2]*{3}", 0, 9, 0},
                      // a missing right operand reads as 0
                      EvalCase{"2+", 0, 2, 0}, EvalCase{"2^", 0, 1, 0}));

// The variable is rounded to two decimals, halves away from zero, before any operator sees it. At
// 0.123 the square is 0.12^2 = 0.0144, written 0.01; squaring first would give 0.0151 and so 0.02.
INSTANTIATE_TEST_SUITE_P(
    Variable, EvaluateFormula,
    ::testing::Values(EvalCase{"س", 0.125L, dec("0.13"), 0},
                      EvalCase{"س", -0.125L, dec("-0.13"), 0},
                      EvalCase{"س^2", 0.123L, dec("0.01"), 0}, EvalCase{"2*س", 3, 6, 0},
                      EvalCase{"س*2", 3, 6, 0}, EvalCase{"2^س", 3, 8, 0},
                      EvalCase{"2*س^2", 3, 18, 0},
                      // the sign in front of the variable merges with its value's sign
                      EvalCase{"1-س", -2, 3, 0}, EvalCase{"1+س", -2, -1, 0},
                      EvalCase{"س^2", -3, 9, 0}, EvalCase{"-س^2", 3, 9, 0}));

// The side on which a function stands decides the precision. In 2*ح(س) the sine is multiplied as a
// stored number, while in ح(س)*2 it becomes text, and 0.14112*2 = 0.28224 is written as 0.28.
// Likewise (1\3)*3 is 0.33*3 = 0.99.
INSTANTIATE_TEST_SUITE_P(
    Rounding, EvaluateFormula,
    ::testing::Values(
        // bracket and function values are folded in at full precision ...
        EvalCase{"ح(س)", 3, kSin3, 0},
        EvalCase{"2*ح(س)", 3, s(2 * kSin3).extended(), 0},
        // ... while a value computed in a plain segment is written back with two decimals
        EvalCase{"ح(س)*2", 3, dec("0.28"), 0}, EvalCase{"ح(س)+0", 3, dec("0.14"), 0},
        // the running value enters a plain segment with five decimals
        EvalCase{"(1\\3)+1", 0, dec("1.33"), 0}, EvalCase{"(1\\3)", 0, dec("0.33"), 0},
        EvalCase{"(1\\3)*3", 0, dec("0.99"), 0},
        EvalCase{"ع(1)", 0, s(std::atan(1.0L)).extended(), 0}));

// A zero divisor reports a box and evaluation goes on with 300. In 1\0\0 the right-hand division
// comes first and reports the only box; 1 divided by its result then rounds to 0.00.
INSTANTIATE_TEST_SUITE_P(DivisionByZero, EvaluateFormula,
                         ::testing::Values(EvalCase{"1\\س", 0, 300, 1},
                                           EvalCase{"1\\س", 2, 0.5L, 0},
                                           EvalCase{"1\\0+1\\0", 0, 600, 2},
                                           EvalCase{"1\\0\\0", 0, dec("0.00"), 1}));

TEST(EvaluateFormula, LeftToRightFoldingOfTerms) {
    // ((cos x * cos x) + sin x) * sin x, not cos^2 + sin^2.
    formula::CollectingReporter reporter;
    formula::EvalContext ctx{reporter, {}};
    const long double c = s(std::cos(0.5L)).extended();
    const long double sn = s(std::sin(0.5L)).extended();
    // Every fold is rounded to a stored number, so each step needs its own s; rounding only at the
    // end could differ in the last bits and fail the exact comparison.
    const long double expected = s(s(s(c * c).extended() + sn).extended() * sn).extended();
    const StoredReal v = formula::EvaluateFormula(cp("ت(س)*ت(س)+ح(س)*ح(س)"), s(0.5L), ctx);
    EXPECT_EQ(v.extended(), expected);
    EXPECT_NEAR(v.toDouble(), 0.599079, 1e-6);
}

struct FailureCase {
    const char* formula;
    EvaluationFailure failure;
};

class EvaluationFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(EvaluationFailures, EndTheEvaluation) {
    formula::CollectingReporter reporter;
    formula::EvalContext ctx{reporter, {}};
    try {
        (void)formula::EvaluateFormula(cp(GetParam().formula), s(0), ctx);
        // The other check sits in the handler, so without this line a formula that returned a
        // value would pass unnoticed.
        ADD_FAILURE() << GetParam().formula << " gave a value";
    } catch (const EvaluationError& e) {
        EXPECT_EQ(e.failure(), GetParam().failure) << GetParam().formula;
    }
}

// Emptiness counts wherever an operand is needed, even after a good term as in (1)+ح. In the
// product each factor is in range and only the result overflows. A huge exponent is refused as an
// invalid operation, not as an overflow.
INSTANTIATE_TEST_SUITE_P(
    Table, EvaluationFailures,
    ::testing::Values(FailureCase{"", EvaluationFailure::Empty},
                      FailureCase{"()", EvaluationFailure::Empty},
                      FailureCase{"ح()", EvaluationFailure::Empty},
                      FailureCase{"ح", EvaluationFailure::Empty},
                      FailureCase{"(1)+ح", EvaluationFailure::Empty},
                      FailureCase{"99999999999999999999*9999999999999999999",
                                  EvaluationFailure::Overflow},
                      FailureCase{"1000000000000000000000000000000000000000",
                                  EvaluationFailure::Overflow},
                      FailureCase{"2^3000000000", EvaluationFailure::InvalidOperation}));

struct SubstituteCase {
    const char* text;
    long double x;
    const char* expected;
};

class SubstituteVariable : public ::testing::TestWithParam<SubstituteCase> {};

TEST_P(SubstituteVariable, MergesSigns) {
    std::string text = cp(GetParam().text);
    formula::SubstituteVariable(text, s(GetParam().x));
    EXPECT_EQ(utf8(text), GetParam().expected);
}

// Two signs that meet become one: minus before -2 gives +2.00. After another operator or a bracket
// the value carries its own sign, as in 2*+3.00, so later steps must accept a sign there. The sign
// survives rounding to zero: -0.001 gives -0.00. Spaces are dropped as well.
INSTANTIATE_TEST_SUITE_P(
    Table, SubstituteVariable,
    ::testing::Values(SubstituteCase{"1-س", -2, "1+2.00"}, SubstituteCase{"1+س", -2, "1-2.00"},
                      SubstituteCase{"1-س", 3, "1-3.00"}, SubstituteCase{"2*س", 3, "2*+3.00"},
                      SubstituteCase{"+س-س", -0.001L, "-0.00+0.00"},
                      SubstituteCase{"+ح(س) + س", 1, "+ح(+1.00)+1.00"}));

// Positions count from 1, for the argument and the result. Without a match the result is the
// text's length: in "((1)" the bracket at 4 closes the inner one, yet 4 is returned for the outer.
// The result alone therefore does not tell a match at the end from none.
TEST(MatchBracket, FindsTheMatchOrTheEnd) {
    EXPECT_EQ(formula::MatchBracket("(1+(2))+3", 1), 7u);
    EXPECT_EQ(formula::MatchBracket("+(2)", 2), 4u);
    EXPECT_EQ(formula::MatchBracket("((1)", 1), 4u);
    EXPECT_EQ(formula::MatchBracket("+(", 2), 2u);
}

// Only the given operator is reduced; other terms stay as written, so the 5 gains no decimals. The
// sign before the left operand is taken into the calculation and the result brings its own: -2^2
// turns into +4.00, and -1*4 into -4.00.
TEST(ReduceOperator, ReducesRightToLeftWithSigns) {
    formula::CollectingReporter reporter;
    formula::EvalContext ctx{reporter, {}};
    std::string text = "0.00000+5-2^2";
    formula::ReduceOperator('^', text, ctx);
    EXPECT_EQ(text, "0.00000+5+4.00");
    text = "0.00000+3*2-1*4";
    formula::ReduceOperator('*', text, ctx);
    EXPECT_EQ(text, "0.00000+6.00-4.00");
}

}  // namespace
