// SPDX-License-Identifier: GPL-3.0-or-later

#include "formula/checker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_text.h"

using formula_test::cp;
using formula_test::utf8;

namespace {

struct CheckCase {
    const char* formula;  // corrected formula, UTF-8
    std::vector<std::string> messages;
};

std::vector<std::string> check(const std::string& formula, std::string* coded = nullptr) {
    formula::CollectingReporter reporter;
    std::string out;
    const bool error = formula::FindError(formula, out, reporter);
    EXPECT_EQ(error, !reporter.boxes.empty());
    EXPECT_EQ(reporter.FormulaError, error);
    if (coded) *coded = out;
    std::vector<std::string> messages;
    for (const auto& box : utf8(reporter.boxes)) {
        EXPECT_EQ(box.rfind("خطأ: ", 0), 0u) << "every box starts with \"خطأ: \": " << box;
        messages.push_back(box.substr(std::string("خطأ: ").size()));
    }
    return messages;
}

class FindError : public ::testing::TestWithParam<CheckCase> {};

TEST_P(FindError, ReportsEachFinding) {
    EXPECT_EQ(check(cp(GetParam().formula)), GetParam().messages) << GetParam().formula;
}

const std::string kStrayOpen = "في الأقواس والعملية السابقة لها";
const std::string kNoOperatorAfterClose = "قوس مغلق دون عملية بعده";
const std::string kOperatorBeforeClose = "قوس مغلق مسبوق بعملية";
const std::string kTwoOperators = "يوجد عمليتان";

INSTANTIATE_TEST_SUITE_P(
    Valid, FindError,
    ::testing::Values(CheckCase{"جـا(س)+2", {}}, CheckCase{"جـا(جـا(س))", {}},
                      CheckCase{"2*س^2+3*س-1", {}}, CheckCase{"لـغ(|||(س)+1)\\(س^2+1)", {}},
                      CheckCase{"-[س]+{2}", {}}, CheckCase{".5+5.", {}}));

INSTANTIATE_TEST_SUITE_P(
    Brackets, FindError,
    ::testing::Values(
        CheckCase{"2(س)", {kStrayOpen}}, CheckCase{"(س)2", {kNoOperatorAfterClose}},
        CheckCase{"(س+)", {kOperatorBeforeClose}},
        CheckCase{"(س)(س)", {kNoOperatorAfterClose, kStrayOpen}},
        CheckCase{"س)+1", {"يوجد \")\" مفقود", "يوجد \")\" مفقود", "يوجد \")\" مفقود"}},
        CheckCase{"(س+1", {"يوجد \"(\" مفقود"}}, CheckCase{"[س", {"يوجد \"[\" مفقود"}},
        // fewer "}" than "{" names the "{" that has no partner
        CheckCase{"{س", {"يوجد \"{\" مفقود"}}, CheckCase{"س}", {"يوجد \"}\" مفقود"}},
        // each kind is balanced on its own
        CheckCase{"(س]", {"يوجد \"]\" مفقود", "يوجد \"(\" مفقود"}}));

INSTANTIATE_TEST_SUITE_P(
    Characters, FindError,
    ::testing::Values(CheckCase{"س*-1", {kTwoOperators}},
                      CheckCase{"س+-*1", {kTwoOperators, kTwoOperators}},
                      // a character outside the language ends the check at once
                      CheckCase{"2+ب", {"في الصيغة يوجد بـ "}},
                      CheckCase{"2+ب)(**", {"في الصيغة يوجد بـ "}},
                      // every character after a function code is looked at too
                      CheckCase{"جتا س", {"في الصيغة يوجد فراغ"}},
                      CheckCase{"جا (س)", {"في الصيغة يوجد جـ "}},
                      CheckCase{"ظا(س)", {"في الصيغة يوجد اـ "}}, CheckCase{"", {"الصيغة فارغة"}}));

INSTANTIATE_TEST_SUITE_P(
    IllFormedTerms, FindError,
    ::testing::Values(
        CheckCase{"ح", {"لا يوجد قوس بعد اسم الدالة"}},
        CheckCase{"جـاجـا(س)", {"لا يوجد قوس بعد اسم الدالة", "لا توجد عملية قبل اسم الدالة"}},
        CheckCase{"2جـا(س)", {"لا توجد عملية قبل اسم الدالة"}},
        CheckCase{"(س)جـا(س)", {kNoOperatorAfterClose, "لا توجد عملية قبل اسم الدالة"}},
        CheckCase{"2س", {"لا توجد عملية بجانب س"}}, CheckCase{"سس", {"لا توجد عملية بجانب س"}},
        CheckCase{"س.5", {"لا توجد عملية بجانب س"}},
        CheckCase{"2س3", {"لا توجد عملية بجانب س", "لا توجد عملية بجانب س"}},
        CheckCase{"1.2.3", {"عدد غير صحيح"}}, CheckCase{"1+.", {"عدد غير صحيح"}},
        CheckCase{"*2", {"لا يوجد عدد قبل العملية"}},
        CheckCase{"(^2)", {"لا يوجد عدد قبل العملية"}},
        CheckCase{"[\\2]", {"لا يوجد عدد قبل العملية"}}));

const std::string kNoNumberAfter = "لا يوجد عدد بعد العملية";
const std::string kEmptyBrackets = "لا يوجد شيء بين القوسين";

// Missing operands come after every other finding, left to right, one box each.
INSTANTIATE_TEST_SUITE_P(
    MissingOperands, FindError,
    ::testing::Values(
        CheckCase{"س+", {kNoNumberAfter}}, CheckCase{"-", {kNoNumberAfter}},
        CheckCase{"2*س^", {kNoNumberAfter}}, CheckCase{"1\\", {kNoNumberAfter}}, CheckCase{"1+\\", {kTwoOperators, kNoNumberAfter}},
        CheckCase{"*", {"لا يوجد عدد قبل العملية", kNoNumberAfter}},
        CheckCase{"جتا()", {kEmptyBrackets}}, CheckCase{"[]", {kEmptyBrackets}},
        CheckCase{"()+{}-", {kEmptyBrackets, kEmptyBrackets, kNoNumberAfter}},
        // an operator before a closing bracket already has its own box
        CheckCase{"(س+)", {kOperatorBeforeClose}},
        CheckCase{"(س+)*", {kOperatorBeforeClose, kNoNumberAfter}},
        CheckCase{"{)", {"يوجد \")\" مفقود", "يوجد \"{\" مفقود", kEmptyBrackets}},
        // a check that stopped early adds none
        CheckCase{"ب+", {"في الصيغة يوجد بـ "}}));

// A character that cannot be seen is named in words, so that the box does not show a gap;
// every other character outside the language is shown as itself. The cases are written with
// the characters as they are typed and converted to the code page as the draw command
// receives them: a no-break space is byte 0xA0, the joiners and direction marks are 0x9D,
// 0x9E, 0xFD and 0xFE, the control characters are themselves.
INSTANTIATE_TEST_SUITE_P(
    CharactersNotSeen, FindError,
    ::testing::Values(
        // a space anywhere; the correction keeps spaces (جتا س is among the cases above)
        CheckCase{"س +1", {"في الصيغة يوجد فراغ"}},
        CheckCase{"س+\u00A01", {"في الصيغة يوجد فراغ"}},  // no-break space
        CheckCase{"س+\t1", {"في الصيغة يوجد حرف غير مرئي (U+0009)"}},
        CheckCase{"س\u200F", {"في الصيغة يوجد حرف غير مرئي (U+200F)"}},    // right-to-left mark
        CheckCase{"\u200Eس", {"في الصيغة يوجد حرف غير مرئي (U+200E)"}},    // left-to-right mark
        CheckCase{"س\u200C+1", {"في الصيغة يوجد حرف غير مرئي (U+200C)"}},  // zero-width non-joiner
        CheckCase{"س\u200D", {"في الصيغة يوجد حرف غير مرئي (U+200D)"}},    // zero-width joiner
        CheckCase{"2\x1F", {"في الصيغة يوجد حرف غير مرئي (U+001F)"}},
        CheckCase{"\x7F", {"في الصيغة يوجد حرف غير مرئي (U+007F)"}},
        CheckCase{"س\r\n", {"في الصيغة يوجد حرف غير مرئي (U+000D)"}},
        // only the first character outside the language is named
        CheckCase{"س\t ", {"في الصيغة يوجد حرف غير مرئي (U+0009)"}},
        CheckCase{"س #", {"في الصيغة يوجد فراغ"}},
        // characters that can be seen keep their own form, Arabic or not
        CheckCase{"س#1", {"في الصيغة يوجد #ـ "}}, CheckCase{"س؟", {"في الصيغة يوجد ؟ـ "}}));

// The byte 0 cannot be written in a C string: the text is built around it.
TEST(FindError, NamesTheNullCharacter) {
    const std::string formula = cp("س+") + std::string(1, '\0') + cp("1");
    EXPECT_EQ(check(formula), std::vector<std::string>{"في الصيغة يوجد حرف غير مرئي (U+0000)"});
}

TEST(FindError, HandsOutTheCodedFormula) {
    std::string coded;
    EXPECT_TRUE(check(cp("جـا(س)+2"), &coded).empty());
    EXPECT_EQ(utf8(coded), "ح(س)+2");
    // Also when the check fails.
    check(cp("جتا(س"), &coded);
    EXPECT_EQ(utf8(coded), "ت(س");
}

TEST(FindError, ClearsTheFlagFirst) {
    formula::CollectingReporter reporter;
    reporter.FormulaError = true;
    std::string coded;
    EXPECT_FALSE(formula::FindError(cp("س"), coded, reporter));
    EXPECT_FALSE(reporter.FormulaError);
}

TEST(FindError, LengthLimit) {
    std::string longest;
    while (longest.size() < 251) longest += "1+";
    longest += "1";  // 253 characters
    EXPECT_EQ(check(longest.substr(2)), std::vector<std::string>{});  // 251 characters
    EXPECT_EQ(check(longest.substr(1)), std::vector<std::string>{})
        << "252 characters pass";
    // Over the limit: one box, whatever else is wrong.
    EXPECT_EQ(check(longest + ")"), std::vector<std::string>{"الصيغة أطول من 252 حرفاً"});
    EXPECT_EQ(check(longest), std::vector<std::string>{"الصيغة أطول من 252 حرفاً"});
}

}  // namespace
