// SPDX-License-Identifier: GPL-3.0-or-later

#include "formula/fast_functions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "formula/errors.h"
#include "formula/notation.h"

namespace {

using formula::StoredReal;

// Arguments where rounding is hardest: spread values, tiny and huge magnitudes, and values
// right next to the zeros and extremes of the functions (multiples of pi/2).
std::vector<StoredReal> arguments() {
    std::vector<StoredReal> xs;
    std::mt19937_64 random(2026);
    std::uniform_real_distribution<long double> spread(-30, 30);
    std::uniform_int_distribution<int> exponent(-135, 70);
    std::uniform_real_distribution<long double> unit(1, 2);
    std::uniform_int_distribution<int> multiple(-200000, 200000);
    std::uniform_int_distribution<int> offset(-5000, 5000);
    for (int n = 0; n < 400'000; ++n) {
        xs.push_back(StoredReal::fromExtended(spread(random)));
        const long double m = std::ldexp(unit(random), exponent(random));
        xs.push_back(StoredReal::fromExtended(n % 2 ? m : -m));
        // k * pi/2 plus a few stored units: sin and cos are near 0 or 1 there.
        const long double near = multiple(random) * (std::numbers::pi_v<long double> / 2);
        const StoredReal base = StoredReal::fromExtended(near);
        const long double unitThere = std::ldexp(1.0L, std::ilogb(near == 0 ? 1 : near) - 39);
        xs.push_back(StoredReal::fromExtended(base.extended() + offset(random) % 8 * unitThere));
    }
    // Just beside 1, where the logarithm is nearly 0, and beside the exponential's limits.
    for (int k = -3000; k <= 3000; ++k) {
        xs.push_back(StoredReal::fromExtended(1.0L + k * 0x1p-39L));
        xs.push_back(StoredReal::fromExtended(50.0L + k * 0x1p-34L));
        xs.push_back(StoredReal::fromExtended(-50.0L + k * 0x1p-34L));
    }
    xs.push_back(StoredReal::fromExtended(0x1p63L));
    xs.push_back(StoredReal::fromExtended(0x1p63L - 0x1p24L));
    xs.push_back(StoredReal::fromExtended(-0x1p62L));
    return xs;
}

TEST(ApplyFunctionFast, SameAsTheExtendedFunctions) {
    const formula::FrameRows frame{240, 480};
    const auto xs = arguments();
    for (const char code : {formula::ch::Sin, formula::ch::Cos, formula::ch::Tan, formula::ch::Ln,
                            formula::ch::Exp, formula::ch::Atan, formula::ch::Sqrt,
                            formula::ch::Abs}) {
        for (const StoredReal x : xs) {
            const StoredReal expected = formula::ApplyFunction(code, x, frame);
            ASSERT_EQ(formula::ApplyFunctionFast(code, x, frame), expected)
                << "code " << static_cast<int>(static_cast<unsigned char>(code)) << " at "
                << std::hexfloat << x.toDouble();
        }
    }
}

TEST(ApplyFunctionFast, EdgesOfTheFunctionsAreTheSame) {
    // The logarithm of 0 depends on the frame; the square root of a negative number is 0;
    // the exponential is held beyond 50; an unknown code is refused by both.
    const formula::FrameRows frame{100, 300};
    for (const char code : {formula::ch::Abs, formula::ch::Sqrt, formula::ch::Atan, formula::ch::Ln,
                            formula::ch::Exp}) {
        for (const long double v : {-3.5L, 0.0L, 2.0L, 60.0L, -60.0L, 50.0L, -50.0L}) {
            const StoredReal x = StoredReal::fromExtended(v);
            EXPECT_EQ(formula::ApplyFunctionFast(code, x, frame), formula::ApplyFunction(code, x, frame))
                << static_cast<int>(static_cast<unsigned char>(code)) << " at " << static_cast<double>(v);
        }
    }
    EXPECT_THROW(formula::ApplyFunctionFast('q', StoredReal::fromInt(1), frame), formula::EvaluationError);
}

}  // namespace
