// SPDX-License-Identifier: GPL-3.0-or-later

// Hostile formulas through what the draw command does with the edit line: correct, the
// check (FindError) and, when it passes, EvaluateFormula at several values. A formula of
// 100,000 characters, 10,000 nested brackets, every byte value and every pair of bytes:
// each ends in its box or in its value (or evaluation failure).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula/checker.h"
#include "formula/errors.h"
#include "formula/notation.h"
#include "formula/reducer.h"
#include "test_text.h"

using formula_test::cp;
using formula_test::utf8;

namespace {

struct Outcome {
    std::vector<std::string> boxes;  // the checker's, UTF-8
    int values = 0;                  // evaluations that gave a value
    int failures = 0;                // evaluations that ended in EvaluationError
};

// The draw command's way with a typed formula.
Outcome drawCommand(std::string typed) {
    Outcome outcome;
    formula::correct(typed);
    formula::CollectingReporter checker;
    std::string coded;
    const bool refused = formula::FindError(typed, coded, checker);
    EXPECT_EQ(refused, !checker.boxes.empty());
    outcome.boxes = utf8(checker.boxes);
    if (refused) return outcome;
    for (const long double x : {0.0L, 1.5L, -2.0L, 1e6L}) {
        formula::CollectingReporter reporter;
        formula::EvalContext ctx{reporter, {237, 473}};
        try {
            formula::EvaluateFormula(coded, formula::StoredReal::fromExtended(x), ctx);
            ++outcome.values;
        } catch (const formula::EvaluationError&) {
            ++outcome.failures;
        }
    }
    return outcome;
}

std::string repeated(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

const std::string kTooLong = "خطأ: " + utf8(formula::msg::formulaTooLong());

}  // namespace

TEST(HostileFormula, HundredThousandCharactersAreRefusedAsTooLong) {
    std::string typed = repeated(cp("س+"), 50000);
    ASSERT_EQ(typed.size(), 100000u);
    EXPECT_EQ(drawCommand(typed).boxes, std::vector<std::string>{kTooLong});
    // Spaces count towards the limit: the correction keeps them.
    EXPECT_EQ(drawCommand(repeated(cp("س "), 50000)).boxes, std::vector<std::string>{kTooLong});
    // Nor does one stray character among them.
    EXPECT_EQ(drawCommand(repeated(cp("س+"), 49999) + "#").boxes.front(), kTooLong);
}

TEST(HostileFormula, TenThousandNestedBracketsAreRefusedAsTooLong) {
    const std::string x = cp("س");
    const std::vector<std::string> nested = {
        std::string(10000, '(') + x + std::string(10000, ')'),
        repeated("[", 10000) + x + repeated("]", 10000),
        repeated("({[", 3334) + x + repeated("]})", 3334),
        repeated(cp("جـا("), 10000) + x + std::string(10000, ')'),
        std::string(10000, '('),
        std::string(10000, ')'),
        repeated("(" + x + ")", 10000),
    };
    for (const std::string& formula : nested) {
        const Outcome outcome = drawCommand(formula);
        ASSERT_FALSE(outcome.boxes.empty());
        EXPECT_EQ(outcome.boxes.front(), kTooLong) << formula.substr(0, 40);
    }
}

// As deep as the check lets brackets go: 125 pairs around the variable (251 characters),
// and functions nested to the limit; each is drawn.
TEST(HostileFormula, DeepestAcceptedNestingIsEvaluated) {
    const std::string x = cp("س");
    const std::string brackets = std::string(125, '(') + x + std::string(125, ')');
    ASSERT_LE(brackets.size(), formula::kMaxFormulaLength);
    Outcome outcome = drawCommand(brackets);
    EXPECT_TRUE(outcome.boxes.empty());
    EXPECT_EQ(outcome.values, 4);

    std::string functions = x;
    while (functions.size() + cp("جـا()").size() <= formula::kMaxFormulaLength) {
        functions = cp("جـا(") + functions + ")";
    }
    outcome = drawCommand(functions);
    EXPECT_TRUE(outcome.boxes.empty());
    EXPECT_EQ(outcome.values + outcome.failures, 4);

    // One character more than the limit is refused.
    EXPECT_EQ(drawCommand(std::string(126, '(') + x + std::string(126, ')')).boxes.front(),
              kTooLong);
}

// Every byte value, alone and in the places of a formula where it may do harm.
TEST(HostileFormula, EveryByteValue) {
    const std::string x = cp("س");
    int boxes = 0;
    int drawn = 0;
    for (int value = 0; value < 256; ++value) {
        const std::string b(1, static_cast<char>(value));
        for (const std::string& formula :
             {b, x + b, b + x, "2" + b + "3", x + b + "1", "(" + b + ")", cp("جـا(") + b + ")",
              b + "(" + x + ")", "1." + b, x + "^" + b, repeated(b, 252), repeated(b, 253)}) {
            const Outcome outcome = drawCommand(formula);
            if (outcome.boxes.empty()) {
                EXPECT_EQ(outcome.values + outcome.failures, 4);
                ++drawn;
            } else {
                EXPECT_EQ(outcome.values + outcome.failures, 0);
                ++boxes;
            }
        }
    }
    RecordProperty("refused", boxes);
    RecordProperty("drawn", drawn);
    EXPECT_GT(drawn, 0);
    EXPECT_GT(boxes, 0);
}

TEST(HostileFormula, EveryPairOfBytes) {
    int drawn = 0;
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            const std::string formula{static_cast<char>(first), static_cast<char>(second)};
            const Outcome outcome = drawCommand(formula);
            if (outcome.boxes.empty()) ++drawn;
        }
    }
    RecordProperty("drawn", drawn);
}
