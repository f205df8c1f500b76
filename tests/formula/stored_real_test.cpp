// SPDX-License-Identifier: GPL-3.0-or-later

#include "formula/stored_real.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cctype>
#include <cstdint>
#include <random>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "formula/errors.h"

using formula::EvaluationError;
using formula::EvaluationFailure;
using formula::StoredReal;

namespace {

// Checks that StoredReal keeps 40 significant bits, rounds halves away from zero, turns values too
// small to hold into plus zero, and throws for values that are too large or not numbers. The
// checks build on one another: a table of worked cases and a slow reference rounding pin down
// fromExtended, which then serves as the yardstick for fromDouble and for arithmetic on stored
// values. Those later comparisons use bit patterns in an optional, empty on overflow, so both
// sides must also agree on when to fail. The random engines have fixed seeds, so a failing run can
// be repeated.
struct RoundingCase {
    const char* name;
    long double in;
    long double expected;
};

// Has no state of its own; it ties the RoundingCase parameter to the TEST_P below, which runs once
// for each row of the table.
class StoredRealRounding : public ::testing::TestWithParam<RoundingCase> {};

TEST_P(StoredRealRounding, RoundsToFortySignificantBits) {
    const auto& c = GetParam();
    const StoredReal r = StoredReal::fromExtended(c.in);
    EXPECT_EQ(r.extended(), c.expected) << c.name;
    // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign bit needs a check of its own.
    EXPECT_FALSE(std::signbit(r.toDouble()) && r.isZero()) << "never a negative zero";
}

// One unit in the last place of 1.0 is 2^-39.
INSTANTIATE_TEST_SUITE_P(
    Table, StoredRealRounding,
    ::testing::Values(
        RoundingCase{"exact", 1.5L, 1.5L},
        RoundingCase{"below half rounds down", 1.0L + 0x1p-41L, 1.0L},
        RoundingCase{"exact half rounds away", 1.0L + 0x1p-40L, 1.0L + 0x1p-39L},
        RoundingCase{"negative half rounds away", -(1.0L + 0x1p-40L), -(1.0L + 0x1p-39L)},
        RoundingCase{"half on odd rounds away", 1.0L + 0x1p-39L + 0x1p-40L, 1.0L + 0x1p-38L},
        RoundingCase{"above half rounds up", 1.0L + 0x1p-40L + 0x1p-60L, 1.0L + 0x1p-39L},
        RoundingCase{"carry into exponent", 2.0L - 0x1p-41L, 2.0L},
        RoundingCase{"smallest stays", 0x1p-128L, 0x1p-128L},
        RoundingCase{"below smallest is zero", 0x1p-128L * (1.0L - 0x1p-63L), 0.0L},
        RoundingCase{"negative below smallest is plus zero", -0x1p-130L, 0.0L},
        RoundingCase{"negative zero is plus zero", -0.0L, 0.0L},
        RoundingCase{"largest stays", StoredReal::kLargest, StoredReal::kLargest},
        RoundingCase{"rounds down onto largest", StoredReal::kLargest + 0x1p85L,
                     StoredReal::kLargest}),
    [](const auto& info) {
        // Test names must be unique and free of spaces: "exact half rounds away" becomes
        // "exact_half_rounds_away". Two rows whose names differ only in punctuation would collide.
        std::string n = info.param.name;
        for (char& ch : n) {
            // isalnum is undefined for negative char values other than EOF, hence the cast.
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return n;
    });

TEST(StoredReal, OutOfRangeAndNonNumbersOverflow) {
    // Near the largest value one unit in the last place is 2^87. Adding 2^86 is therefore an exact
    // half and rounds away to 2^127, out of range, while the 2^85 in the table above is a quarter
    // and rounds back.
    const long double cases[] = {
        StoredReal::kLargest + 0x1p86L,  // rounds above the largest
        0x1p127L,
        -0x1p127L,
        std::numeric_limits<long double>::infinity(),
        -std::numeric_limits<long double>::infinity(),
        std::numeric_limits<long double>::quiet_NaN(),
    };
    for (const long double v : cases) {
        try {
            (void)StoredReal::fromExtended(v);
            // Reached only when nothing was thrown. It records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "no overflow for " << static_cast<double>(v);
        } catch (const EvaluationError& e) {
            EXPECT_EQ(e.failure(), EvaluationFailure::Overflow);
        }
    }
}

TEST(StoredReal, RangeLimitsMatchTheirDecimalValues) {
    // Each tolerance is one unit in the last decimal digit written here.
    EXPECT_NEAR(static_cast<double>(StoredReal::kSmallest), 2.9387358771e-39, 1e-49);
    EXPECT_NEAR(static_cast<double>(StoredReal::kLargest), 1.7014118346e38, 1e28);
}

}  // namespace

namespace {

// The rounding written the obvious way, with the library's frexp, round and ldexp.
long double referenceRounding(long double v) {
    const long double magnitude = std::fabs(v);
    // The limit is tested before rounding: 2^-128 * (1 - 2^-63) would otherwise round up to 2^-128
    // instead of becoming zero.
    if (magnitude < StoredReal::kSmallest) return 0.0L;
    int exponent = 0;
    const long double fraction = std::frexp(magnitude, &exponent);
    // The fraction lies in [0.5, 1), so scaling by 2^40 leaves exactly the 40 kept bits before the
    // point. For 1 + 2^-40 the exponent is 1 and the scaled fraction 2^39 + 0.5; round gives 2^39
    // + 1, and scaling by 2^-39 gives 1 + 2^-39.
    const long double result = std::ldexp(std::round(std::ldexp(fraction, 40)), exponent - 40);
    return v < 0 ? -result : result;
}

TEST(StoredReal, FastRoundingMatchesTheObviousRounding) {
    std::mt19937_64 random(42);
    std::uniform_int_distribution<int> exponents(-140, 130);
    for (int n = 0; n < 2'000'000; ++n) {
        // Random 64-bit significands, with halfway points and their neighbours made common.
        std::uint64_t significand = random() | (std::uint64_t{1} << 63);
        // Cutting 64 bits to 40 drops the low 24, so bit 23 set alone among them is an exact half.
        if (n % 4 == 0) significand = (significand & ~((std::uint64_t{1} << 24) - 1)) | (1u << 23);
        if (n % 4 == 1) significand |= (std::uint64_t{1} << 24) - 1;
        // One extended unit either side of a halfway point: the double rounding lands on it.
        if (n % 4 == 2) {
            significand = (significand & ~((std::uint64_t{1} << 24) - 1)) | (1u << 23);
            // The -1 wraps to a subtraction in unsigned arithmetic: the low 24 bits go from
            // 0x800000 to 0x7FFFFF, just under the half.
            significand += (n % 8 == 2) ? 1 : -1;
        }
        // The top bit is set, so the magnitude lies in [2^e, 2^(e+1)) for the drawn exponent e.
        // Drawing e from -140 to 130 passes both ends of the stored range.
        long double v = std::ldexp(static_cast<long double>(significand), exponents(random) - 63);
        if (n % 2) v = -v;
        const long double expected = referenceRounding(v);
        if (std::fabs(expected) > StoredReal::kLargest) {
            EXPECT_THROW(StoredReal::fromExtended(v), EvaluationError);
        } else {
            // ASSERT ends the test at the first mismatch, which avoids a flood of messages from
            // two million rounds.
            ASSERT_EQ(StoredReal::fromExtended(v).extended(), expected) << static_cast<double>(v);
        }
    }
}

}  // namespace

namespace {

// What fromExtended makes of a double, or nothing when it overflows.
std::optional<std::uint64_t> extendedRounding(double v) {
    try {
        // Comparing bits rather than values also catches a zero with the wrong sign.
        return std::bit_cast<std::uint64_t>(StoredReal::fromExtended(v).toDouble());
    } catch (const EvaluationError&) {
        return std::nullopt;
    }
}

std::optional<std::uint64_t> doubleRounding(double v) {
    try {
        return std::bit_cast<std::uint64_t>(StoredReal::fromDouble(v).toDouble());
    } catch (const EvaluationError&) {
        return std::nullopt;
    }
}

TEST(StoredReal, FromDoubleRoundsAsFromExtended) {
    std::mt19937_64 random(99);
    // The last entry is one double step, 2^74, above the largest value. That is far less than half
    // a unit, so it must round back down and not overflow.
    std::vector<double> values = {0.0, -0.0, std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::denorm_min(),
                                  static_cast<double>(StoredReal::kSmallest),
                                  std::nextafter(static_cast<double>(StoredReal::kSmallest), 0.0),
                                  static_cast<double>(StoredReal::kLargest),
                                  std::nextafter(static_cast<double>(StoredReal::kLargest), 1e300)};
    for (int n = 0; n < 2'000'000; ++n) {
        // Random bits, with the exponents near the stored range and the dropped 13 bits at,
        // just below and just above the halfway point made common.
        std::uint64_t bits = random();
        if (n % 2) {
            // Gives unbiased exponents from -140 to 139. Even rounds keep their random exponent,
            // which also yields infinities, NaNs and values far out of range.
            const std::uint64_t exponent = 1023 - 140 + random() % 280;
            bits = (bits & 0x800FFFFFFFFFFFFF) | (exponent << 52);
        }
        // Here n % 9 is 0, 3 or 6, so the low 13 bits become 0x0FFF, 0x1000 or 0x1001.
        if (n % 3 == 0) bits = (bits & ~std::uint64_t{0x1FFF}) | (0x1000 + (n % 9) / 3 - 1);
        values.push_back(std::bit_cast<double>(bits));
    }
    for (const double v : values) {
        ASSERT_EQ(doubleRounding(v), extendedRounding(v)) << std::hexfloat << v;
    }
}

}  // namespace

namespace {

// A stored real with a significand of 1 to 40 random bits (few bits make exact results on
// halfway points common) and an exponent in [low, high].
StoredReal randomStored(std::mt19937_64& random, int low, int high) {
    const int bits = 1 + static_cast<int>(random() % 40);
    // Setting the top bit fixes the width at exactly the chosen number of bits, so the value is
    // never zero.
    const std::uint64_t significand = (random() >> (64 - bits)) | (std::uint64_t{1} << (bits - 1));
    const int exponent = low + static_cast<int>(random() % static_cast<std::uint64_t>(high - low + 1));
    // Puts the magnitude in [2^exponent, 2^(exponent + 1)). With 3 bits and exponent 0 the
    // significand is 4 to 7 and the result 1, 1.25, 1.5 or 1.75. Having at most 40 bits, it is
    // stored without rounding.
    const long double v = std::ldexp(static_cast<long double>(significand), exponent - bits + 1);
    return StoredReal::fromExtended(random() % 2 ? v : -v);
}

// What fromExtended stores of an extended result, or nothing when it overflows.
template <typename Exact>
std::optional<std::uint64_t> storedBits(Exact&& exact) {
    try {
        return std::bit_cast<std::uint64_t>(StoredReal::fromExtended(exact()).toDouble());
    } catch (const EvaluationError&) {
        return std::nullopt;
    }
}

template <typename Operation>
std::optional<std::uint64_t> resultBits(Operation&& operation) {
    try {
        // The operation has already rounded its result, so the bits are taken as they are. It runs
        // inside the try so that its own overflow becomes an empty result.
        return std::bit_cast<std::uint64_t>(operation().toDouble());
    } catch (const EvaluationError&) {
        return std::nullopt;
    }
}

TEST(StoredReal, DoubleArithmeticStoresAsExtendedArithmetic) {
    std::mt19937_64 random(2718);
    for (int n = 0; n < 1'500'000; ++n) {
        // Exponents anywhere in the range, or close together (sums that cancel, products
        // near the ends of the range), or apart by up to 90 (sums that round).
        const StoredReal a = randomStored(random, -128, 126);
        StoredReal b;
        const int base = std::ilogb(a.toDouble());
        switch (n % 3) {
            case 0: b = randomStored(random, -128, 126); break;
            // The clamps keep b storable: a base of 125 gives exponents 123 to 126.
            case 1: b = randomStored(random, std::max(-128, base - 2), std::min(126, base + 2)); break;
            default: b = randomStored(random, std::max(-128, base - 90), base); break;
        }
        const long double x = a.extended();
        const long double y = b.extended();
        // The expected value is rounded twice, first to extended precision by the operator and
        // then to 40 bits by fromExtended. The stored operation has to reproduce that result, not
        // the exact sum rounded once.
        ASSERT_EQ(resultBits([&] { return StoredReal::sum(a, b); }), storedBits([&] { return x + y; }))
            << std::hexfloat << a.toDouble() << " + " << b.toDouble();
        ASSERT_EQ(resultBits([&] { return StoredReal::difference(a, b); }),
                  storedBits([&] { return x - y; }))
            << std::hexfloat << a.toDouble() << " - " << b.toDouble();
        ASSERT_EQ(resultBits([&] { return StoredReal::product(a, b); }), storedBits([&] { return x * y; }))
            << std::hexfloat << a.toDouble() << " * " << b.toDouble();
        ASSERT_EQ(resultBits([&] { return StoredReal::quotient(a, b); }), storedBits([&] { return x / y; }))
            << std::hexfloat << a.toDouble() << " / " << b.toDouble();
    }
}

TEST(StoredReal, NegatedAndMagnitudeAreExact) {
    for (const long double v : {0.0L, 1.5L, -1.5L, StoredReal::kLargest, -StoredReal::kSmallest}) {
        const StoredReal s = StoredReal::fromExtended(v);
        // Negating zero must give plus zero; the sign itself is checked on the next line.
        EXPECT_EQ(s.negated().extended(), v == 0 ? 0.0L : -v);
        EXPECT_FALSE(std::signbit(s.negated().toDouble()) && s.isZero());
        EXPECT_EQ(s.magnitude().extended(), std::fabs(v));
    }
}

}  // namespace
