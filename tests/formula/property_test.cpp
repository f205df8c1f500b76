// SPDX-License-Identifier: GPL-3.0-or-later

// Random formulas: whatever passes the checker must evaluate soundly.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "formula/checker.h"
#include "formula/errors.h"
#include "formula/reducer.h"
#include "formula/standard.h"
#include "test_text.h"

namespace {

TEST(CheckedFormulas, EvaluateWithoutIllFormedText) {
    // Short formulas over the whole language, biased toward well-formed pieces.
    const std::vector<std::string> pieces = {
        "1", "2", "0", ".", "5", "س", "س", "+", "-", "*", "\\", "^", "(", ")", "[", "]",
        "{", "}", formula_test::cp("جـا("), formula_test::cp("لـغ("), formula_test::cp("يــ("),
        "|||(", formula_test::cp("ظـا("), formula_test::cp("جذر(")};
    std::mt19937 random(20261217);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(1, 12);
    const double xs[] = {0, 1, -2.5, 0.125, 17, -1e6};

    int passed = 0;
    for (int n = 0; n < 250'000; ++n) {
        std::string text;
        for (int k = length(random); k > 0; --k) text += pieces[pick(random)];
        formula::CollectingReporter checker;
        std::string coded;
        if (formula::FindError(text, coded, checker)) continue;
        ++passed;
        // Every formula the checker passes is one of the standard grammar, and its prepared
        // form agrees with the plain walk.
        const formula::standard::Program program(coded);
        for (const double x : xs) {
            const formula::standard::Value plain = formula::standard::evaluatePlain(coded, x);
            EXPECT_NE(plain.undefined, formula::standard::Undefined::Malformed)
                << formula_test::utf8(coded);
            const formula::standard::Value prepared = program.evaluate(x);
            EXPECT_EQ(prepared.undefined, plain.undefined) << formula_test::utf8(coded) << " at " << x;
            EXPECT_EQ(prepared.value, plain.value) << formula_test::utf8(coded) << " at " << x;
        }
        for (const double x : xs) {
            formula::CollectingReporter reporter;
            formula::EvalContext ctx{reporter, {}};
            try {
                (void)formula::EvaluateFormula(coded, formula::StoredReal::fromExtended(x), ctx);
            } catch (const formula::EvaluationError& e) {
                // An invalid operation can only come from a power's exponent; anything else
                // would mean the reducer met a text it cannot read.
                if (e.failure() == formula::EvaluationFailure::InvalidOperation) {
                    EXPECT_NE(coded.find('^'), std::string::npos)
                        << formula_test::utf8(coded) << " at " << x;
                }
            }
        }
    }
    // The generator must actually reach the evaluator often enough to mean something.
    EXPECT_GT(passed, 5'000);
}

}  // namespace
