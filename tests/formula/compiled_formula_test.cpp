// SPDX-License-Identifier: GPL-3.0-or-later

// The prepared formula must give exactly what the text reducer gives: the same bits, the
// same boxes in the same order, the same failure.

#include "formula/compiled_formula.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "formula/checker.h"
#include "formula/errors.h"
#include "formula/reducer.h"
#include "test_text.h"

namespace {

using formula::StoredReal;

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
    formula::EvalContext ctx{reporter, {200, 470}};
    try {
        o.bits = std::bit_cast<std::uint64_t>(evaluate(ctx).toDouble());
    } catch (const formula::EvaluationError& e) {
        o.failure = e.failure();
    }
    o.boxes = reporter.boxes;
    return o;
}

std::string describe(const Outcome& o) {
    if (o.failure) return "failure " + std::to_string(static_cast<int>(*o.failure));
    return std::to_string(std::bit_cast<double>(*o.bits)) + " with " +
           std::to_string(o.boxes.size()) + " boxes";
}

// Compares both ways of evaluating on one formula at several values; returns whether the
// formula was prepared (not handed back to the text reducer).
bool expectSameEverywhere(const std::string& coded, const std::vector<long double>& xs) {
    formula::CompiledFormula compiled(coded);
    for (const long double x : xs) {
        const StoredReal sx = StoredReal::fromExtended(x);
        const Outcome text =
            outcomeOf([&](formula::EvalContext& ctx) { return formula::EvaluateFormula(coded, sx, ctx); });
        const Outcome fast =
            outcomeOf([&](formula::EvalContext& ctx) { return compiled.evaluate(sx, ctx); });
        EXPECT_EQ(fast, text) << formula_test::utf8(coded) << " at " << static_cast<double>(x)
                              << ": text gives " << describe(text) << ", prepared gives "
                              << describe(fast);
        if (fast != text) break;
    }
    return compiled.compiled();
}

const std::vector<long double> kValues = {0,     0.125L, -0.125L, 3,      -2,      0.005L,
                                          -0.005L, 1e-7L, -1e-7L, 123.456L, -48.5L, 1e9L,
                                          -1e12L, 0.995L, -0.994999L};

TEST(CompiledFormula, KnownFormulas) {
    const char* formulas[] = {
        "ح(س)", "2*س^2+3*س-1", "ح(س)*ت(س)+ح(س)*ح(س)", "ل(|(س)+1)\\(س^2+1)", "5-س+1", "1+2*س+3",
        "-س^2", "س-س-س", "1\\س", "1\\(س-3)", "2^س^2", "(((س)))", "ي(س)*ظ(س)-ع(س)\\ذ(س)",
        "[س+1]*{س-1}", "2+", "2^", "()", "", "ح()", "-(س)", "س*-1", "+س", "-س", "س\\0\\0",
        "99999999999999999999*س", "1000000000000000000000000000000000000000+س", "2^3000000000",
        "ح(س)ح(س)", "ح2+3", ".", "1.2.3+س", "س.5",
        // unbalanced brackets and numbers before brackets make the reducer cut texts inside
        // the variable's digits
        "||(سس(", "(س", "ح(1+س", "2+س(3)", "س(3)", "2س(3)"};
    for (const char* f : formulas) expectSameEverywhere(formula_test::cp(f), kValues);
}

TEST(CompiledFormula, SignsWrittenBackInSegments) {
    // Segments whose operators and numbers alternate are reduced on slots. There a power,
    // product or quotient takes the sign in front of its left number and leaves its result's
    // sign in its place; the "-" and "+" that are left are folded in an order that depends
    // on those signs, "-0.00" included; and 0 plus or minus a two-decimal number is that number.
    // The variable is written with its sign after a power, product or quotient operator.
    const char* formulas[] = {
        "2-3*4*5", "8\\2*2", "5-2^2", "2^3^2", "-س^2", "1-2-3-4", "1-2+3-4+5", "س*س-س*س",
        "0.001-0.002+0.003", "0.004-0.005-0.006*س", "ح(س)*0.001-0.001", "ح(س)-5*س",
        "ح(س)^2-1", "ح(س)-0.001*س+0.5", "ح(س)+0.001*س-0.5", "(س)-0.001+0.001", "1\\0*5\\0",
        "2\\0\\0+1\\0", "99999999999*س-99999999999*س", "0-99999999999+1", "-0.001*س+1",
        "س-0.004-0.004", "0-س", "0+س-0", "12.345-س", "0.005+س", "س*-1", "-س-س-س",
        "ح(س)*1000000-س*1000000", "ت(س)-ح(س)-0.001", "0-0.001*س-ح(س)*0.001+0.004",
        // a sign between a power, product or quotient and its right number
        "2*-3*س", "س^-2", "2\\-س", "2^-1*-س", "-2*-س-3\\+س", "ح(س)*-س^+2"};
    for (const char* f : formulas) {
        EXPECT_TRUE(expectSameEverywhere(formula_test::cp(f), kValues)) << f;
    }
}

// Parts without the variable are computed once, when the formula is prepared: powers,
// products and quotients of numbers, whole segments, bracket and function terms, and the
// running value they make. Those that show a box (a zero divisor) or fail must still do so
// at every evaluation, the logarithm of 0 must still read the frame, and the parts with the
// variable around them must still get the same values.
TEST(CompiledFormula, ConstantPartsSameAsTheTextReducer) {
    const std::string tooLarge(41, '9');  // read, it fails: beyond the stored range
    const std::string formulas[] = {
        // powers of long constant exponents, alone and among parts with the variable
        "1.0001^99999", "1.0001^99999+س", "س+1.0001^99999", "س*1.0001^99999-2\\3",
        ".999^9^9+.999^9^9+س", "2^3^2*س-1", "-2^3-س", "س-2^3*5\\4", "0-.999^9^9",
        // zero divisors and failures among constants
        "1\\0+س", "س+1\\0", "5\\0*س", "(1\\0)+س", "2\\(1-1)+س", "س\\(0)", "(س)\\(1-1)",
        "1\\0+1\\0*س\\0", "2^3000000000+س", "س+2^(3000000000)", "99999999999*99999999999^9+س",
        // numbers too large to store, read by a step or as a term, after boxes or not
        "1.0001^99999+" + tooLarge, "1\\0+" + tooLarge + "*2+س", tooLarge + "*س", "2^3^" + tooLarge,
        "س+(" + tooLarge + ")", "س^2+1\\0-" + tooLarge,
        // brackets and functions of constants, nested, and around the variable
        "(2+3)*س", "((2)+(3))*س", "(1.0001)^99999+س", "2*(3+(4*(5+س)))", "(س+(2^10))",
        "جا(2)+س", "جا(2)*س^2", "جا(جتا(1))+س", "|(-3)\\س", "ي(60)*س", "ظـا(1.5707963)+س",
        "جذر(2)-جذر(س)", "(5)-(7)*س", "س-(5)-(7)", "(س)-(0.001)-(0.004)", "2\\(3)^(2)+س",
        // the logarithm of 0 reads the frame
        "لغ(0)+س", "لغ(1-1)*س", "لغ(س-س)", "(2)*لغ(0)", "س+لغ((0))",
        // constant bases, exponents that change with the variable
        "2^س", ".999^س^9", "1.0001^(99999+س)", "(10001)\\(10000)^(99999+س)",
        "(10001)\\(10000)^(س*1000)+س", "ي(.01)^(-س*2000)", "(-1)^(س*99999)", "س+0^(س)",
        // a variable base, constant exponents
        "(س+1.0001)^99999", "جتا(س\\100)^99999", "(س)\\(1000)+(1)^99999+س",
        "((س)\\(25000)+(1))^(99999)+س", "(س+1)^(70)-س^65", "(جا(س)+1)^(-99999)"};
    std::vector<long double> xs = kValues;
    for (int k = -40; k <= 40; ++k) xs.push_back(k * 0.3L);
    for (const std::string& f : formulas) {
        std::string typed = formula_test::cp(f);
        formula::correct(typed);
        formula::CollectingReporter checker;
        std::string coded;
        if (formula::FindError(typed, coded, checker)) {
            ADD_FAILURE() << "the checker refuses " << f;
            continue;
        }
        EXPECT_TRUE(expectSameEverywhere(coded, xs)) << f;
    }
}

// A random formula that passes the checker: terms (numbers, the variable, brackets and
// functions) joined by operators, with a sign in front now and then.
class FormulaMaker {
public:
    explicit FormulaMaker(unsigned seed) : random_(seed) {}

    std::string expression(int depth) {
        std::string text = chance(5) ? "-" : "";
        text += term(depth);
        for (int k = pick(0, 4); k > 0; --k) {
            const char op = "+-*\\^"[pick(0, 4)];
            text += op;
            // Small exponents only: a power of a long exponent loops up to 46341 times.
            text += op == '^' ? (chance(2) ? "2" : formula_test::cp("س")) : term(depth);
        }
        return text;
    }

private:
    std::string term(int depth) {
        static const char* const kNumbers[] = {"0", "1", "2", "3.75", "0.001", "0.005",
                                               "0.004", "12.345", "1000000", "99999999999",
                                               "0.5", "7"};
        static const char* const kFunctions[] = {"ح", "ت", "ل", "ذ", "|", "ع", "ي", "ظ"};
        const int kind = depth > 0 ? pick(0, 5) : pick(0, 2);
        if (kind == 0) return kNumbers[pick(0, 11)];
        if (kind <= 2) return formula_test::cp("س");
        if (kind == 3) return "(" + expression(depth - 1) + ")";
        return formula_test::cp(kFunctions[pick(0, 7)]) + "(" + expression(depth - 1) + ")";
    }
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool chance(int oneIn) { return pick(1, oneIn) == 1; }

    std::mt19937 random_;
};

TEST(CompiledFormula, RandomCheckedFormulas) {
    FormulaMaker maker(4711);
    std::mt19937 random(99);
    std::uniform_real_distribution<double> spread(-30, 30);
    int checked = 0;
    for (int n = 0; n < 20'000; ++n) {
        const std::string text = maker.expression(2);
        formula::CollectingReporter reporter;
        std::string coded;
        if (formula::FindError(text, coded, reporter)) continue;
        ++checked;
        // Values near 0 make results that round to "-0.00".
        std::vector<long double> xs = {0, 0.004L, -0.004L, -0.005L, 0.006L};
        for (int k = 0; k < 3; ++k) xs.push_back(spread(random));
        EXPECT_TRUE(expectSameEverywhere(coded, xs)) << formula_test::utf8(coded);
        if (HasFailure()) return;
    }
    EXPECT_GT(checked, 15'000);
}

TEST(CompiledFormula, RandomFormulasAndValues) {
    const std::vector<std::string> pieces = {
        "1", "2", "0", "7", ".", "5", "12.345", "0.005", "99999999999999999999", "س", "س",
        "س", "+", "-", "-", "*", "\\", "^", "(", ")", "[", "]", "{", "}",
        formula_test::cp("ح("), formula_test::cp("ل("), formula_test::cp("ي("), "|(",
        formula_test::cp("ظ("), formula_test::cp("ذ("), formula_test::cp("ت("),
        formula_test::cp("ع(")};
    std::mt19937 random(1217);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(1, 14);
    std::uniform_real_distribution<double> spread(-30, 30);

    int checked = 0;
    for (int n = 0; n < 60'000; ++n) {
        std::string text;
        for (int k = length(random); k > 0; --k) text += pieces[pick(random)];
        std::vector<long double> xs = {0, -0.125L, 0.125L};
        for (int k = 0; k < 3; ++k) xs.push_back(spread(random));
        formula::CollectingReporter reporter;
        std::string coded;
        const bool refused = formula::FindError(text, coded, reporter);
        const bool prepared = expectSameEverywhere(coded, xs);
        if (!refused) {
            ++checked;
            // Whatever the checker lets through takes the fast path.
            EXPECT_TRUE(prepared) << formula_test::utf8(coded);
        }
        if (HasFailure()) return;
    }
    EXPECT_GT(checked, 1'000);
}

}  // namespace
