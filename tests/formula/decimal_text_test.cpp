// SPDX-License-Identifier: GPL-3.0-or-later

#include "formula/decimal_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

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
        // Every other number short, as the reducer writes them.
        const bool shortNumber = n % 2 == 0;
        const int intDigits = static_cast<int>(random() % (shortNumber ? 15 : 21));
        const int fracDigits = static_cast<int>(random() % (shortNumber ? 6 : 21));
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

namespace {

// Stored reals for the decimal forms: spread over the whole range, and the cases where they
// are hardest: exact halves of the last written digit (multiples of 1/8 and 1/64 with two
// and five decimals) and their neighbours one stored unit away, values just below and
// above the powers of two where the forms change their way of working, and values that
// are themselves two-decimal forms.
std::vector<StoredReal> decimalFormValues() {
    std::vector<StoredReal> values;
    std::mt19937_64 random(2024);
    std::uniform_int_distribution<int> exponent(-135, 126);
    std::uniform_real_distribution<long double> unit(1, 2);
    std::uniform_int_distribution<std::int64_t> eighths(-8'000'000'000, 8'000'000'000);
    std::uniform_int_distribution<int> step(-2, 2);
    for (int n = 0; n < 300'000; ++n) {
        const long double m = std::ldexp(unit(random), exponent(random));
        values.push_back(s(n % 2 ? m : -m));
        values.push_back(s(std::ldexp(unit(random), 20 + n % 24)));  // 2^20 .. 2^44
        const StoredReal half = s(static_cast<long double>(eighths(random)) / (n % 2 ? 8 : 64));
        const long double unitThere = std::ldexp(1.0L, std::ilogb(half.extended() == 0 ? 1 : half.extended()) - 39);
        values.push_back(s(half.extended() + step(random) * unitThere));
        values.push_back(formula::readNumber(std::to_string(eighths(random) / 100) + "." +
                                             std::to_string(100 + n % 100).substr(1)));
    }
    for (const int e : {35, 40}) {
        for (const long double edge : {std::ldexp(1.0L, e), std::ldexp(1.0L, e) - std::ldexp(1.0L, e - 40)}) {
            values.push_back(s(edge));
            values.push_back(s(-edge));
        }
    }
    return values;
}

// The written digits computed the plain way, in extended precision: below 2^40 the value
// times the scale is exact there, and the rounded product is formatted as digits.
std::string referenceForm(StoredReal v, int decimals, bool plusSign) {
    std::string out = v.isNegative() ? "-" : (plusSign ? "+" : "");
    const long double scale = decimals == 2 ? 100.0L : 100000.0L;
    const auto scaled = static_cast<unsigned long long>(std::fabs(v.extended()) * scale + 0.5L);
    const std::string digits = std::to_string(scaled);
    const std::string padded = std::string(decimals + 1 > static_cast<int>(digits.size())
                                               ? decimals + 1 - digits.size()
                                               : 0,
                                           '0') +
                               digits;
    return out + padded.substr(0, padded.size() - decimals) + "." +
           padded.substr(padded.size() - decimals);
}

TEST(DecimalForms, DigitsMatchExtendedArithmetic) {
    for (const StoredReal v : decimalFormValues()) {
        if (std::fabs(v.extended()) >= 0x1p40L) continue;  // whole numbers, written exactly
        std::string two;
        formula::appendTwoDecimals(two, v);
        ASSERT_EQ(two, referenceForm(v, 2, true)) << std::hexfloat << v.toDouble();
        std::string five;
        formula::appendFiveDecimals(five, v);
        ASSERT_EQ(five, referenceForm(v, 5, false)) << std::hexfloat << v.toDouble();
    }
}

TEST(DecimalForms, MagnitudesAreWhatTheTextReadsBack) {
    for (const StoredReal v : decimalFormValues()) {
        std::string two;
        formula::appendTwoDecimals(two, v);
        ASSERT_EQ(formula::twoDecimalsMagnitude(v).extended(),
                  std::fabs(formula::readNumber(two).extended()))
            << two;
        std::string five;
        formula::appendFiveDecimals(five, v);
        ASSERT_EQ(formula::fiveDecimalsMagnitude(v).extended(),
                  std::fabs(formula::readNumber(five).extended()))
            << five;
    }
}

TEST(DecimalForms, FormsOfQuotientsAreTheExtendedQuotients) {
    // A value that is itself the stored quotient n / 10^k, read back from k decimals in
    // extended precision, gives itself: this checks the quotient in double arithmetic
    // against the extended one where the two come closest to disagreeing.
    std::mt19937_64 random(31);
    for (int n = 0; n < 1'000'000; ++n) {
        const int bits = 1 + static_cast<int>(random() % 52);
        const auto digits = static_cast<std::int64_t>(random() >> (64 - bits));
        const StoredReal two = s(static_cast<long double>(digits) / 100.0L);
        ASSERT_EQ(formula::twoDecimalsMagnitude(two), two) << digits << " hundredths";
        const StoredReal five = s(static_cast<long double>(digits) / 100000.0L);
        ASSERT_EQ(formula::fiveDecimalsMagnitude(five), five) << digits << " hundred-thousandths";
    }
}

TEST(DecimalForms, TwoDecimalFormWrittenAgainIsItself) {
    // The prepared formula relies on it to skip writing 0 + X back.
    for (const StoredReal v : decimalFormValues()) {
        const StoredReal form = formula::twoDecimalsMagnitude(v);
        ASSERT_EQ(formula::twoDecimalsMagnitude(form), form) << std::hexfloat << v.toDouble();
    }
}

}  // namespace
