// SPDX-License-Identifier: GPL-3.0-or-later

#include "formula/notation.h"

#include <gtest/gtest.h>

#include "test_text.h"

using formula_test::cp;
using formula_test::utf8;

namespace {

// Checks the text steps that a typed formula goes through before evaluation: short function names
// are completed to their full spelling, full names are replaced by one-byte codes, and spaces are
// dropped. The functions edit a single-byte text in place, so the Arabic cases are converted with
// cp on the way in and with utf8 before comparing. Tables drive the correction, the encoding and
// the general replacement. Separate tests fix the set of allowed characters and the byte values
// the other cases rest on.
struct TextCase {
    const char* input;
    const char* expected;
};

class Correct : public ::testing::TestWithParam<TextCase> {};

TEST_P(Correct, BringsShortFormsToTheTableForms) {
    std::string text = cp(GetParam().input);
    formula::correct(text);
    EXPECT_EQ(utf8(text), GetParam().expected);
}

// Only what stands directly before the bracket is completed: in the last row the second ي gets its
// two tatweels and the first gets none. A name already in full form passes unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, Correct,
    ::testing::Values(TextCase{"ي(س)", "يــ(س)"}, TextCase{"يـ(س)", "يــ(س)"},
                      TextCase{"يــ(س)", "يــ(س)"}, TextCase{"جا(س)+2^س", "جـا(س)+2^س"},
                      TextCase{"لغ(س)", "لـغ(س)"},
                      // a space before the bracket leaves the name alone
                      TextCase{"جا (س)", "جا (س)"}, TextCase{"ظا(س)", "ظا(س)"},
                      TextCase{"جا(جا(س))", "جـا(جـا(س))"},
                      TextCase{"يي(س)", "ييــ(س)"}));

class Encode : public ::testing::TestWithParam<TextCase> {};

TEST_P(Encode, ReplacesNamesByCodes) {
    std::string text = cp(GetParam().input);
    formula::EncodeFunctionNames(text);
    EXPECT_EQ(utf8(text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Encode,
    ::testing::Values(TextCase{"جـا(س)+2", "ح(س)+2"}, TextCase{"يــ(س)", "ي(س)"},
                      TextCase{"جتا(س)*ظـا(س)", "ت(س)*ظ(س)"},
                      TextCase{"لـغ(ظلع(جذر(|||(س))))", "ل(ع(ذ(|(س))))"},
                      TextCase{"جـاجـا(س)", "حح(س)"},
                      // three characters or fewer are left unchanged
                      TextCase{"جذر", "جذر"},
                      // a name in the last three positions is not replaced
                      TextCase{"س+جذر", "س+جذر"}, TextCase{"1+جذر", "1+جذر"},
                      // ... unless earlier replacements moved it forward
                      TextCase{"جذرجذر", "ذذ"},
                      // the tangent needs its tatweel: ظا is left as ظ followed by ا
                      TextCase{"ظا(س)", "ظا(س)"}, TextCase{"جا (س)", "جا (س)"}));

TEST(Spaces, RemoveSpacesEmptiesATextOfSpaces) {
    std::string text = "    ";
    formula::RemoveSpaces(text);
    EXPECT_EQ(text, "");
}

TEST(Spaces, InsertAndRemoveSpacesPutsPieceInFront) {
    std::string text = "+2";
    // Positions count from 1 and refer to the text before its spaces go. In the second case below,
    // position 3 of "a b" is the b, giving "a X b" and then "aXb"; removing spaces first would
    // have put X at the end.
    formula::InsertAndRemoveSpaces(text, 1, "   3.00000");
    EXPECT_EQ(text, "3.00000+2");

    text = "a b";
    formula::InsertAndRemoveSpaces(text, 3, "X ");
    EXPECT_EQ(text, "aXb");
}

struct ChangeCase {
    const char* search;
    const char* replacement;
    const char* text;
    const char* expected;
};

class ChangeSt : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangeSt, ReplacesUntilNoOccurrenceIsLeft) {
    const auto& c = GetParam();
    std::string text = c.text;
    formula::changeSt(c.search, c.replacement, text);
    EXPECT_EQ(text, c.expected);
}

// The search takes the leftmost occurrence first, so "aaa" becomes "ba" and not "ab".
INSTANTIATE_TEST_SUITE_P(
    Table, ChangeSt,
    ::testing::Values(ChangeCase{"ab", "x", "ab ab", "x x"},
                      // a replacement forms a new occurrence with what stands before it
                      ChangeCase{"ab", "b", "aaab", "b"},
                      // ... or with what follows it
                      ChangeCase{"ab", "a", "abbb", "a"},
                      ChangeCase{"abc", "", "aabcbc", ""}, ChangeCase{"zz", "y", "abc", "abc"},
                      ChangeCase{"aa", "b", "aaa", "ba"}));

TEST(ChangeSt, LongTextsStayFast) {
    // One hundred thousand characters, a third of them corrected: a linear pass.
    std::string text;
    // Each piece grows from three bytes to four: 99,999 go in and 133,332 come out. Only the text
    // is asserted, so lost speed would show just as a longer run.
    for (int i = 0; i < 33'333; ++i) text += cp("جا(");
    std::string expected;
    for (int i = 0; i < 33'333; ++i) expected += cp("جـا(");
    formula::correct(text);
    EXPECT_EQ(text, expected);
}

// Only the last character decides. The tatweel inside the sine's name does not count, and a second
// call changes nothing.
TEST(AppendTatweel, AppendsOnlyWhenMissing) {
    std::string text = cp("جـا(س)");
    formula::AppendTatweel(text);
    EXPECT_EQ(utf8(text), "جـا(س)ـ");
    formula::AppendTatweel(text);
    EXPECT_EQ(utf8(text), "جـا(س)ـ");
}

TEST(CharacterSets, AllowedCharsHoldTheLanguage) {
    // The loop below finds 31 different characters, so together with this size it proves that the
    // set holds nothing else. A new code must be added to both.
    EXPECT_EQ(formula::AllowedChars.size(), 31u);
    for (const char c : cp("0123456789.+-*\\^()[]{}س|تحذظعلي")) {
        EXPECT_TRUE(formula::AllowedChars.contains(c)) << utf8(std::string(1, c));
    }
    // ج, ا and the tatweel belong to names as typed, not to their codes, so a text must be encoded
    // before it is held against this set.
    for (const char c : cp(" ـجاب,eE")) {
        EXPECT_FALSE(formula::AllowedChars.contains(c)) << utf8(std::string(1, c));
    }
}

TEST(CodePage, SineFormulaBytesAndThreeByteNames) {
    // One byte per character is what lets lengths and positions be counted in bytes; in UTF-8 each
    // Arabic letter here would take two.
    EXPECT_EQ(cp("جـا(س)ـ"), "\xCC\xDC\xC7\x28\xD3\x29\xDC");
    for (const auto& f : formula::FunctionNameTable) EXPECT_EQ(f.name.size(), 3u);
}

}  // namespace
