// SPDX-License-Identifier: GPL-3.0-or-later

#include "formula/arithmetic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <random>
#include <vector>

#include "formula/errors.h"
#include "formula/notation.h"
#include "formula/reporter.h"
#include "test_text.h"

using formula::EvaluationError;
using formula::EvaluationFailure;
using formula::StoredReal;

namespace {

// Rounds an extended value to the form the engine stores. Operands pass through here before they
// reach an operator or function, so a literal such as 0.1L is already rounded when the arithmetic
// starts; an exact operand would give a different last bit.
StoredReal s(long double v) {
    return StoredReal::fromExtended(v);
}

// Gives the same rounding back as an extended number, so that an expected value can be compared
// with == and needs no tolerance.
long double stored(long double v) {
    return s(v).extended();
}

// Runs f and hands back the kind of failure it raised. When nothing is raised, ADD_FAILURE has
// already failed the test, so the Empty returned after it only satisfies the return type. An
// exception of another type is not caught and goes on to the test framework.
EvaluationFailure failureOf(auto&& f) {
    try {
        f();
    } catch (const EvaluationError& e) {
        return e.failure();
    }
    ADD_FAILURE() << "no evaluation error";
    return EvaluationFailure::Empty;
}

TEST(SafeDivisor, ReplacesOnlyZero) {
    EXPECT_EQ(formula::SafeDivisor(s(0)).toDouble(), 9.99999999999889866e-5);
    EXPECT_EQ(formula::SafeDivisor(s(-3)).extended(), -3.0L);
}

struct OperatorCase {
    const char* name;
    char op;
    long double a;
    long double b;
    long double expected;
    // How many error boxes the reporter must have collected; anything above zero also means
    // FormulaError must be set.
    int boxes;
};

// The fixture has the same name as the function it tests, so the calls in this namespace need the
// formula:: prefix to reach the function.
class ApplyOperator : public ::testing::TestWithParam<OperatorCase> {};

TEST_P(ApplyOperator, Computes) {
    const auto& c = GetParam();
    formula::CollectingReporter reporter;
    const StoredReal r = formula::ApplyOperator(c.op, s(c.a), s(c.b), reporter);
    // The expected value is rounded as the result is: 0.1 + 0.2 is compared with the stored 0.3,
    // not with the extended one.
    EXPECT_EQ(r.extended(), stored(c.expected)) << c.name;
    EXPECT_EQ(reporter.boxes.size(), static_cast<std::size_t>(c.boxes)) << c.name;
    EXPECT_EQ(reporter.FormulaError, c.boxes > 0) << c.name;
}

// The powers follow from two rules: the exponent loses its fraction, and multiplying stops once
// the partial product reaches about 46340.95. So 10 ^ 6 gives 1e5: 10000 is still below the bound
// and is multiplied once more, 100000 is not. A base of 50000 is never multiplied in, which leaves
// 1. For 2 ^ -2147483648 the product stops at 65536 and the reciprocal is 2^-16. For 0 ^ -1 the
// zero product becomes the stored 0.0001 before the reciprocal, giving 10000.
INSTANTIATE_TEST_SUITE_P(
    Table, ApplyOperator,
    ::testing::Values(
        OperatorCase{"subtract", '-', 5, 3, 2, 0}, OperatorCase{"add", '+', 0.1L, 0.2L, 0.3L, 0},
        OperatorCase{"divide", '\\', 7, 2, 3.5L, 0},
        OperatorCase{"divide by zero gives 300", '\\', 7, 0, 300, 1},
        OperatorCase{"negative cube", '^', -2, 3, -8, 0},
        OperatorCase{"exponent truncated toward zero", '^', 2, -1.5L, 0.5L, 0},
        OperatorCase{"fractional exponent is zero", '^', 2, 0.5L, 1, 0},
        OperatorCase{"exponent 3.9 is 3", '^', 2, 3.9L, 8, 0},
        OperatorCase{"zero to minus one", '^', 0, -1, 10000, 0},
        OperatorCase{"stops past the bound", '^', 10, 6, 1e5L, 0},
        OperatorCase{"base beyond the bound", '^', 50000, 2, 1, 0},
        OperatorCase{"one to a billion", '^', 1, 1e9L, 1, 0},
        OperatorCase{"tiny product is zero", '*', 1e-30L, 1e-20L, 0, 0},
        OperatorCase{"most negative exponent", '^', 2, -2147483648.0L, stored(1.0L / 0x1p16L),
                     0}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter's name, so the
        // spaces and dots are replaced. Two names that differ only in such characters would become
        // the same and be rejected as duplicates.
        std::string n = info.param.name;
        for (char& ch : n) {
            // The cast matters where char is signed: std::isalnum is undefined for negative values
            // other than EOF.
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return n;
    });

TEST(ApplyOperator, DivisionByZeroShowsItsBox) {
    formula::CollectingReporter reporter;
    (void)formula::ApplyOperator('\\', s(7), s(0), reporter);
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(formula_test::utf8(reporter.boxes[0]), "خطأ: قسمة على الصفر");
}

TEST(ApplyOperator, FailuresRaise) {
    formula::CollectingReporter r;
    // Both operands are in range here and only the result, 1e40, is too large to store.
    EXPECT_EQ(failureOf([&] { formula::ApplyOperator('*', s(1e30L), s(1e10L), r); }),
              EvaluationFailure::Overflow);
    EXPECT_EQ(failureOf([&] { formula::ApplyOperator('\\', s(1e30L), s(1e-30L), r); }),
              EvaluationFailure::Overflow);
    // 3e9 does not fit a 32-bit integer, so the exponent itself is refused before its size could
    // matter to the product. The next check uses -2147483649, the first whole number below the
    // 32-bit range.
    EXPECT_EQ(failureOf([&] { formula::ApplyOperator('^', s(2), s(3e9L), r); }),
              EvaluationFailure::InvalidOperation);
    EXPECT_EQ(failureOf([&] { formula::ApplyOperator('^', s(2), s(-2147483649.0L), r); }),
              EvaluationFailure::InvalidOperation);
    // A negative power of a tiny base: the reciprocal is out of range.
    EXPECT_EQ(failureOf([&] { formula::ApplyOperator('^', s(0x1p-127L), s(-1), r); }),
              EvaluationFailure::Overflow);
}

TEST(RaiseToPower, BoundIsTheStoredSquareRootOf2To31) {
    // 46340.950001060962677001953125 is never multiplied in; anything below it is.
    const long double bound = 46340.950001060962677001953125L;
    // The remaining checks lean on this constant, so the test ends here if rounding the square
    // root gives another value.
    ASSERT_EQ(stored(std::sqrt(2147483647.0L)), bound);
    EXPECT_EQ(formula::RaiseToPower(2, s(bound)).extended(), 1.0L);
    // The bound lies between 2^15 and 2^16, so a last place of 2^-24 means 40 significant bits.
    const long double below = bound - 0x1p-24L;  // one stored unit less
    // The first product is the base itself, still below the bound, so the second is taken and the
    // full square comes out, far above the bound.
    EXPECT_EQ(formula::RaiseToPower(2, s(below)).extended(), stored(below * below));
    // Exactly 46340 multiplications at most.
    EXPECT_EQ(formula::RaiseToPower(2147483647, s(-1)).extended(), 1.0L);
    // With a base of -1 the sign shows whether the number of products was even or odd. Both
    // 2147483647 and 46341 are odd, yet they give +1 because the steps end at 46340; 46339 is
    // below that limit and keeps its -1.
    EXPECT_EQ(formula::RaiseToPower(46341, s(-1)).extended(), 1.0L);
    EXPECT_EQ(formula::RaiseToPower(46339, s(-1)).extended(), -1.0L);
}

// RaiseToPower written the plain way: from 1, one stored product per step while the step
// count, the partial product and the base stay below the bound; a negative exponent takes
// the reciprocal of the (safe) result. In extended arithmetic throughout.
long double referencePower(std::int32_t n, long double base) {
    const long double bound = 46340.950001060962677001953125L;
    long double r = 1;
    // Counted in 64 bits because the negation of -2147483648 does not fit in 32.
    const std::int64_t steps = n > 0 ? std::int64_t{n} : -std::int64_t{n};
    for (std::int64_t i = 1; i <= steps && i < bound && std::fabs(r) < bound && std::fabs(base) < bound;
         ++i) {
        // Rounding after each step is essential, since the errors add up and the comparison is
        // exact. Both factors are below the bound, so the product stays under about 2^31 and
        // cannot overflow; a failure can only come from the reciprocal below.
        r = stored(r * base);
    }
    if (n < 0) r = stored(1.0L / (r == 0 ? stored(0.0001L) : r));
    return r;
}

// RaiseToPower gives what referencePower gives, or fails with it.
::testing::AssertionResult sameAsEveryStepTaken(std::int32_t n, long double base) {
    long double expected = 0;
    try {
        expected = referencePower(n, base);
    } catch (const EvaluationError&) {
        // The reference failed, so RaiseToPower must fail too. Any EvaluationError counts as
        // agreement; the kinds of failure are not compared.
        try {
            formula::RaiseToPower(n, s(base));
        } catch (const EvaluationError&) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << static_cast<double>(base) << " ^ " << n << " did not fail";
    }
    // Outside the try on purpose: where the reference has a value, an error raised here escapes
    // and fails the test.
    const long double got = formula::RaiseToPower(n, s(base)).extended();
    if (got == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << static_cast<double>(base) << " ^ " << n << " gave "
                                         << static_cast<double>(got) << ", not "
                                         << static_cast<double>(expected);
}

TEST(RaiseToPower, SameAsStepByStepExtendedProducts) {
    // The fixed seed repeats the same engine sequence on each run, so a failure can be reproduced.
    std::mt19937_64 random(5);
    std::uniform_int_distribution<int> exponent(-40, 40);
    std::uniform_real_distribution<long double> spread(-3, 3);
    // The listed bases include the bound itself, values beyond it on both sides of zero and the
    // stored value just below it, which random bases between -3 and 3 would not reach.
    std::vector<long double> bases = {0, 1, -1, 46340.950001060962677001953125L, -46341, 1e6L,
                                      0x1p-127L, 46340.950001060962677001953125L - 0x1p-24L};
    for (int k = 0; k < 2000; ++k) bases.push_back(stored(spread(random)));
    for (const long double base : bases) {
        for (int k = 0; k < 20; ++k) {
            // The first three rounds give each base the exponents -1, 0 and 1; the other seventeen
            // are random.
            const std::int32_t n = k < 3 ? k - 1 : exponent(random);
            ASSERT_TRUE(sameAsEveryStepTaken(n, base));
        }
    }
}

// Large exponents, where the products settle on a value (a base of 1, products sunk to 0) or
// on two alternating values (a base of -1), or never settle (bases near 1), up to the last
// step below the bound and beyond it.
TEST(RaiseToPower, LargeExponentsSameAsEveryStepTaken) {
    const long double bases[] = {1, -1, 0, 0.5L, -0.5L, 0.999L, -0.999L, 1.0001L, -1.0001L,
                                 2, -2, 1e-20L, -1e-20L, 0x1p-127L, -0x1p-127L, 0.1L};
    // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an int,
    // so negating it would not give an int constant.
    const std::int32_t exponents[] = {46338, 46339, 46340, 46341, 46342, 99999, 100000,
                                      2147483647, -46339, -46340, -46341, -2147483647 - 1};
    for (const long double b : bases) {
        // The base is rounded first, because the reference multiplies by exactly what it is given:
        // an unrounded 0.1 would differ from the stored 0.1 that RaiseToPower receives.
        for (const std::int32_t n : exponents) EXPECT_TRUE(sameAsEveryStepTaken(n, stored(b)));
    }
}

// The partial products kept for one base answer every exponent as RaiseToPower does, bit for
// bit, whatever the order of the exponents asked (the products grow as larger ones come):
// products that settle, alternate, sink to 0, pass the bound, or never settle before the
// step count's bound; bases at and beyond the bound.
TEST(PowersOfBase, SameAsRaiseToPowerInAnyOrder) {
    const long double bases[] = {1, -1, 0, 0.5L, -0.5L, 0.999L, -0.999L, 0.9999L, 1.0001L,
                                 -1.0001L, 1.01L, -0.99L, 2, -2, 1e-20L, 0x1p-127L, 0.1L,
                                 46340, -46340.5L, 46340.950001060962677001953125L, 1e6L};
    std::vector<std::int32_t> exponents = {0, 1, -1, 2, -2, 3, 4, 5, 17, 100, 1080, 8826,
                                           46338, 46339, 46340, 46341, 99999, 2147483647,
                                           -46339, -46340, -46341, -2147483647 - 1};
    std::mt19937 random(21);
    std::uniform_int_distribution<std::int32_t> any(-50000, 50000);
    for (int k = 0; k < 30; ++k) exponents.push_back(any(random));
    for (const long double b : bases) {
        const StoredReal base = s(b);
        // A new object for each base, since the products it keeps belong to that base alone.
        // Reshuffling the exponents then makes the kept products grow in a different order each
        // time.
        formula::PowersOfBase powers(base);
        std::shuffle(exponents.begin(), exponents.end(), random);
        for (const std::int32_t n : exponents) {
            // A value, or the failure of the reciprocal of a tiny product.
            const auto outcome = [&](auto&& raise) -> std::optional<double> {
                // A failure becomes an empty optional, so two failures compare equal and a failure
                // never equals a value.
                try {
                    return raise().toDouble();
                } catch (const EvaluationError&) {
                    return std::nullopt;
                }
            };
            EXPECT_EQ(outcome([&] { return powers.raise(n); }),
                      outcome([&] { return formula::RaiseToPower(n, base); }))
                << static_cast<double>(b) << " ^ " << n;
        }
    }
}

// raiseTo takes the exponent as ApplyOperator does: its whole part, which must fit 32 bits.
TEST(PowersOfBase, ExponentAsThePowerOperatorTakesIt) {
    formula::PowersOfBase powers(s(1.0001L));
    formula::CollectingReporter reporter;
    // Each exponent is cut toward zero: 2.99 to 2, -2.99 to -2, 0.5 to 0. The last two are cut to
    // 2147483647 and -2147483648, the ends of the 32-bit range, and so are still accepted; the
    // next whole numbers, checked below, are refused.
    for (const long double e : {2.99L, -2.99L, 0.5L, 46340.5L, 2147483647.9L, -2147483648.9L}) {
        EXPECT_EQ(powers.raiseTo(s(e)).toDouble(),
                  formula::ApplyOperator('^', s(1.0001L), s(e), reporter).toDouble())
            << static_cast<double>(e);
    }
    EXPECT_EQ(failureOf([&] { powers.raiseTo(s(2147483648.0L)); }),
              EvaluationFailure::InvalidOperation);
    EXPECT_EQ(failureOf([&] { powers.raiseTo(s(-2147483649.0L)); }),
              EvaluationFailure::InvalidOperation);
}

// Remembered powers give what ApplyOperator gives, or fail as it does, when bases and
// exponents come back and when more of them come than there are places to keep them.
TEST(RememberedPowers, SameAsThePowerOperator) {
    std::mt19937 random(7);
    std::vector<StoredReal> bases;
    // Bases this close to 1 need many steps: at 0.998 the product falls to about 5e-41 over 46340
    // steps, and at 1.0003 it passes the bound only after some 35,800.
    std::uniform_real_distribution<long double> near1(0.998L, 1.0003L);
    for (int k = 0; k < 1500; ++k) bases.push_back(s(near1(random)));
    for (const long double b : {0.0L, 1.0L, -1.0L, 0x1p-127L, 46341.0L}) bases.push_back(s(b));
    // 70.9 must act as 70, and 3e9 must fail for every base, so failing calls are mixed in with
    // those whose results may be remembered.
    const long double exponents[] = {65, 99999, -99999, 70.9L, -2147483648.0L, 3e9L};
    std::uniform_int_distribution<std::size_t> pickBase(0, bases.size() - 1);
    std::uniform_int_distribution<std::size_t> pickExponent(0, std::size(exponents) - 1);
    // One object serves all the draws. With 6000 draws from 1505 bases, a base returns about four
    // times on average, with many others asked in between.
    formula::RememberedPowers remembered;
    formula::CollectingReporter reporter;
    const auto outcome = [](auto&& raise) -> std::optional<double> {
        try {
            return raise().toDouble();
        } catch (const EvaluationError&) {
            return std::nullopt;
        }
    };
    for (int k = 0; k < 6000; ++k) {
        const StoredReal base = bases[pickBase(random)];
        const StoredReal e = s(exponents[pickExponent(random)]);
        ASSERT_EQ(outcome([&] { return remembered.raiseTo(base, e); }),
                  outcome([&] { return formula::ApplyOperator('^', base, e, reporter); }))
            << base.toDouble() << " ^ " << e.toDouble();
    }
}

struct FunctionCase {
    const char* name;
    const char* code;  // UTF-8 function code
    long double x;
    long double expected;
};

class ApplyFunction : public ::testing::TestWithParam<FunctionCase> {};

TEST_P(ApplyFunction, Computes) {
    const auto& c = GetParam();
    const formula::FrameRows frame{240, 480};
    // The table holds the code as readable UTF-8, while ApplyFunction takes a single char, so it
    // is converted first.
    const char code = formula_test::cp(c.code).at(0);
    EXPECT_EQ(formula::ApplyFunction(code, s(c.x), frame).extended(), stored(c.expected))
        << c.name;
}

// Expected values are worked out in extended precision and rounded once, in the test body. From
// 2^63 in size, sine, cosine and tangent must all give 0; for the cosine this shows that the
// result itself is set to zero, since replacing the argument by 0 would give 1.
INSTANTIATE_TEST_SUITE_P(
    Table, ApplyFunction,
    ::testing::Values(
        FunctionCase{"log of zero is minus the rows below the origin", "ل", 0, -240},
        FunctionCase{"log of negative is zero", "ل", -1, 0},
        FunctionCase{"log", "ل", 2, std::log(2.0L)},
        FunctionCase{"root of negative", "ذ", -4, 0}, FunctionCase{"root of zero", "ذ", 0, 0},
        FunctionCase{"root", "ذ", 2, std::sqrt(2.0L)},
        FunctionCase{"exp clamped above", "ي", 60, std::exp(50.0L)},
        FunctionCase{"exp clamped below", "ي", -50, std::exp(-50.0L)},
        FunctionCase{"exp", "ي", 1, std::exp(1.0L)}, FunctionCase{"tan of zero", "ظ", 0, 0},
        FunctionCase{"atan of one", "ع", 1, std::numbers::pi_v<long double> / 4},
        FunctionCase{"abs", "|", -2.5L, 2.5L}, FunctionCase{"sine", "ح", 3, std::sin(3.0L)},
        FunctionCase{"cosine", "ت", 3, std::cos(3.0L)},
        FunctionCase{"sine of a huge value is zero", "ح", 0x1p63L, 0},
        FunctionCase{"cosine of a huge value is zero", "ت", -0x1p64L, 0},
        FunctionCase{"tangent of a huge value is zero", "ظ", 0x1p70L, 0}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return n;
    });

TEST(ApplyFunction, TangentDividesByTheStoredCosine) {
    const long double x = 1.5L;
    // The cosine is rounded to the stored form before the division while the sine stays extended,
    // so the last bit may differ from a rounded std::tan.
    const long double c = stored(std::cos(x));
    EXPECT_EQ(formula::ApplyFunction(formula::ch::Tan, s(x), {}).extended(),
              stored(std::sin(x) / c));
    // The exponential is clamped at +-50: e^50 at 50, e^-50 at -51.
    EXPECT_NEAR(formula::ApplyFunction(formula::ch::Exp, s(50), {}).toDouble(), 5.1847055286e21,
                1e11);
    // The tolerance, like the one above, covers the rounding of the constant, which is written to
    // eleven significant digits.
    EXPECT_NEAR(formula::ApplyFunction(formula::ch::Exp, s(-51), {}).toDouble(), 1.9287498480e-22,
                1e-31);
}

}  // namespace
