#include "formula/decimal_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "formula/errors.h"

using formula::StoredReal;

namespace {

StoredReal s(long double v) {
    return StoredReal::fromExtended(v);
}

struct FormCase {
    long double value;
    const char* two;
    const char* five;
};

class DecimalForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(DecimalForms, RoundHalfAwayFromTheExactValue) {
    const auto& c = GetParam();
    std::string two;
    formula::appendTwoDecimals(two, s(c.value));
    EXPECT_EQ(two, c.two);
    std::string five;
    formula::appendFiveDecimals(five, s(c.value));
    EXPECT_EQ(five, c.five);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DecimalForms,
    ::testing::Values(
        FormCase{0, "+0.00", "0.00000"}, FormCase{3, "+3.00", "3.00000"},
        FormCase{-2, "-2.00", "-2.00000"},
        // 0.125, 0.375 and 1/64 are exact halves: away from zero, not to even
        FormCase{0.125L, "+0.13", "0.12500"}, FormCase{-0.125L, "-0.13", "-0.12500"},
        FormCase{0.375L, "+0.38", "0.37500"}, FormCase{1.0L / 64, "+0.02", "0.01563"},
        FormCase{-1.0L / 64, "-0.02", "-0.01563"},
        // a negative value whose digits all round to zero keeps its sign
        FormCase{-0.001L, "-0.00", "-0.00100"}, FormCase{-0.000001L, "-0.00", "-0.00000"},
        // 0.145 is stored a little below 0.145
        FormCase{0.145L, "+0.14", "0.14500"},
        FormCase{0.14112000806L, "+0.14", "0.14112"},
        // large values stay in positional notation
        FormCase{1e12L, "+1000000000000.00", "1000000000000.00000"},
        FormCase{0x1p100L, "+1267650600228229401496703205376.00",
                 "1267650600228229401496703205376.00000"},
        FormCase{StoredReal::kLargest, "+170141183460314489226776631181521715200.00",
                 "170141183460314489226776631181521715200.00000"},
        FormCase{-(0x1p40L - 1), "-1099511627775.00", "-1099511627775.00000"}));

struct ReadCase {
    const char* text;
    long double expected;
};

class ReadNumber : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadNumber, ReadsSignedDecimals) {
    EXPECT_EQ(formula::readNumber(GetParam().text).extended(),
              StoredReal::fromExtended(GetParam().expected).extended())
        << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Table, ReadNumber,
                         ::testing::Values(ReadCase{"", 0}, ReadCase{"+", 0}, ReadCase{"-", 0},
                                           ReadCase{"+3.00", 3}, ReadCase{"-0.13", -0.13L},
                                           ReadCase{".5", 0.5L}, ReadCase{"5.", 5},
                                           ReadCase{"-0.00", 0}, ReadCase{"0.1", 0.1L},
                                           ReadCase{"12abc", 12}));

TEST(ReadNumber, RoundsTwice) {
    // Decimal to extended precision first, then to 40 bits. This text lies 2^-70 below
    // 1 + 2^-40, the halfway point between two stored reals: rounded to 40 bits directly
    // it would give 1, but in extended precision it becomes the halfway point itself,
    // which then rounds away from zero.
    const StoredReal v =
        formula::readNumber("1.00000000000090949470092589529066073872343167749932035803795");
    EXPECT_EQ(v.extended(), 1.0L + 0x1p-39L);
}

TEST(ReadNumber, OutOfRangeOverflows) {
    const std::string huge = "1" + std::string(39, '0');
    EXPECT_THROW(formula::readNumber(huge), formula::EvaluationError);
    EXPECT_EQ(formula::readNumber("0." + std::string(40, '0') + "1").extended(), 0.0L);
}

TEST(ReadDecimal, AcceptsWhatStrtoldAccepts) {
    EXPECT_EQ(formula::readDecimal("1e3").extended(), 1000.0L);
    EXPECT_EQ(formula::readDecimal("-2.5").extended(), -2.5L);
    EXPECT_THROW(formula::readDecimal("1e39"), formula::EvaluationError);
    EXPECT_THROW(formula::readDecimal("nan"), formula::EvaluationError);
}

}  // namespace

namespace {

TEST(ReadNumber, AgreesWithStrtoldOnRandomDecimals) {
    // Short numbers take a fast path (an exact integer divided by a power of ten); it must
    // round exactly as strtold does, for every number of digits and decimals.
    std::mt19937_64 random(7);
    for (int n = 0; n < 300'000; ++n) {
        std::string text = (n % 3 == 0) ? "-" : (n % 3 == 1 ? "+" : "");
        const int intDigits = static_cast<int>(random() % 21);
        const int fracDigits = static_cast<int>(random() % 21);
        for (int k = 0; k < intDigits; ++k) text.push_back(static_cast<char>('0' + random() % 10));
        if (fracDigits > 0 || random() % 2) text.push_back('.');
        for (int k = 0; k < fracDigits; ++k) text.push_back(static_cast<char>('0' + random() % 10));
        long double expected = 0;
        bool overflow = false;
        try {
            expected = (intDigits + fracDigits == 0)
                           ? 0.0L
                           : StoredReal::fromExtended(std::strtold(text.c_str(), nullptr)).extended();
        } catch (const formula::EvaluationError&) {
            overflow = true;
        }
        if (overflow) {
            EXPECT_THROW(formula::readNumber(text), formula::EvaluationError) << text;
        } else {
            ASSERT_EQ(formula::readNumber(text).extended(), expected) << text;
        }
    }
}

}  // namespace
