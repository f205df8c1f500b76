// SPDX-License-Identifier: GPL-3.0-or-later

#include "formula/standard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "bench/formula_set.h"
#include "formula/checker.h"
#include "test_text.h"

using formula::standard::Program;
using formula::standard::Undefined;
using formula::standard::Value;
using formula::standard::evaluatePlain;

namespace {

// The coded form of a typed formula, as the draw command makes it (corrected, checked).
using bench::coded;

bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Both evaluations agree bit for bit, and that is the value.
Value evaluateBoth(const std::string& code, double x) {
    const Value plain = evaluatePlain(code, x);
    const Value prepared = Program(code).evaluate(x);
    EXPECT_EQ(plain.undefined, prepared.undefined) << formula_test::utf8(code) << " at " << x;
    EXPECT_TRUE(sameBits(plain.value, prepared.value))
        << formula_test::utf8(code) << " at " << x << ": " << plain.value << " vs "
        << prepared.value;
    return plain;
}

struct ValueCase {
    const char* formula;
    double x;
    double expected;
};

class StandardValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(StandardValue, IsTheMathematicalValue) {
    const ValueCase& c = GetParam();
    const Value v = evaluateBoth(coded(c.formula), c.x);
    ASSERT_TRUE(v.defined()) << c.formula;
    EXPECT_DOUBLE_EQ(v.value, c.expected) << c.formula << " at " << c.x;
}

// The formulas the first version got wrong, with their mathematical answers.
INSTANTIATE_TEST_SUITE_P(
    SchoolMathematics, StandardValue,
    ::testing::Values(ValueCase{"1-س^2", 3, -8}, ValueCase{"-س^2", -3, -9},
                      ValueCase{"1+2*(س+1)", 2, 7}, ValueCase{"8\\2\\2", 0, 2},
                      ValueCase{"س\\3*3", 2, 2},
                      ValueCase{"جتا(س)*جتا(س)+جـا(س)*جـا(س)", 0.5, 1},
                      ValueCase{"جـا(س)*100", 1, 100 * std::sin(1.0)},
                      ValueCase{"100*جـا(س)", 1, 100 * std::sin(1.0)},
                      ValueCase{"س", 0.123456, 0.123456}));

INSTANTIATE_TEST_SUITE_P(
    PrecedenceAndAssociativity, StandardValue,
    ::testing::Values(ValueCase{"2^3+1", 0, 9}, ValueCase{"2^(3+1)", 0, 16},
                      ValueCase{"2^3^2", 0, 512},  // right to left
                      ValueCase{"(2^3)^2", 0, 64}, ValueCase{"-2^2", 0, -4},
                      ValueCase{"5-2^2", 0, 1}, ValueCase{"(-2)^2", 0, 4},
                      ValueCase{"2^(-1)", 0, 0.5}, ValueCase{"5-2-1", 0, 2},
                      ValueCase{"8-2*3", 0, 2}, ValueCase{"2-(-3)", 0, 5},
                      ValueCase{"(8\\2)\\2", 0, 2}, ValueCase{"8\\2*2", 0, 8},
                      ValueCase{"3*1\\3", 0, 1}, ValueCase{"+س", 4, 4},
                      ValueCase{"[1+{2}]*(3)", 0, 9}, ValueCase{"(1+2]*3", 0, 9},
                      ValueCase{"2*س^2+3*س-1", 3, 26}, ValueCase{"س^2", -3, 9},
                      ValueCase{"س^3", -2, -8}, ValueCase{"س^(-2)", 2, 0.25},
                      ValueCase{"س^0.5", 4, 2}, ValueCase{"2^س", 3, 8},
                      ValueCase{"0^0", 0, 1}, ValueCase{".5+5.", 0, 5.5},
                      ValueCase{"0.1+0.2", 0, 0.1 + 0.2}, ValueCase{"-0", 0, 0}));

INSTANTIATE_TEST_SUITE_P(
    Functions, StandardValue,
    ::testing::Values(ValueCase{"جـا(س)", 3, std::sin(3.0)}, ValueCase{"جتا(س)", 3, std::cos(3.0)},
                      ValueCase{"ظـا(س)", 1, std::tan(1.0)}, ValueCase{"لـغ(س)", 2, std::log(2.0)},
                      ValueCase{"يــ(س)", -1.5, std::exp(-1.5)},
                      ValueCase{"ظلع(س)", 5, std::atan(5.0)}, ValueCase{"جذر(س)", 2, std::sqrt(2.0)},
                      ValueCase{"جذر(س)", 0, 0}, ValueCase{"|||(س)", -2.5, 2.5},
                      ValueCase{"جـا(جـا(س))", 1, std::sin(std::sin(1.0))},
                      ValueCase{"2*جتا(س\\2)", 1, 2 * std::cos(0.5)}));

struct UndefinedCase {
    const char* formula;
    double x;
    Undefined why;
};

class StandardUndefined : public ::testing::TestWithParam<UndefinedCase> {};

TEST_P(StandardUndefined, HasNoValue) {
    const UndefinedCase& c = GetParam();
    EXPECT_EQ(evaluateBoth(coded(c.formula), c.x).undefined, c.why) << c.formula << " at " << c.x;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StandardUndefined,
    ::testing::Values(
        UndefinedCase{"1\\س", 0, Undefined::DivisionByZero},
        UndefinedCase{"0\\س", 0, Undefined::DivisionByZero},
        // an infinite value inside is enough, even when what follows would be finite again
        UndefinedCase{"1\\(1\\س)", 0, Undefined::DivisionByZero},
        UndefinedCase{"ظلع(1\\س)", 0, Undefined::DivisionByZero},
        UndefinedCase{"لـغ(س)", 0, Undefined::Domain}, UndefinedCase{"لـغ(س)", -1, Undefined::Domain},
        UndefinedCase{"جذر(س)", -1, Undefined::Domain},
        UndefinedCase{"(-8)^(1\\3)", 0, Undefined::Domain},  // negative base, exponent not whole
        UndefinedCase{"س^(1\\2)", -4, Undefined::Domain},
        UndefinedCase{"0^(-1)", 0, Undefined::Domain},      // 0 to a negative power
        UndefinedCase{"س^(-2)", 0, Undefined::Domain},
        UndefinedCase{"10^400", 0, Undefined::Domain},      // overflow
        UndefinedCase{"س^س", 200, Undefined::Domain},
        UndefinedCase{"يــ(س)", 1000, Undefined::Domain},
        UndefinedCase{"س*10^300*10^300", 1, Undefined::Domain},
        UndefinedCase{"1" "000000000000000000000000000000000000000000000000000000000000000000000000"
                      "000000000000000000000000000000000000000000000000000000000000000000000000"
                      "000000000000000000000000000000000000000000000000000000000000000000000000"
                      "000000000000000000000000000000000000000000000000000000000000000000000000"
                      "000000000000000000000000000000000000000000000000000000000000000000000000",
                      0, Undefined::Domain},  // a number too large for a double
        // a zero divisor names the cause whatever else is wrong
        UndefinedCase{"لـغ(س)+1\\س", 0, Undefined::DivisionByZero},
        UndefinedCase{"لـغ(0)+1\\س", 0, Undefined::DivisionByZero},
        // a part without x that has no value leaves none anywhere
        UndefinedCase{"س+1\\0", 7, Undefined::DivisionByZero},
        // texts the checker refuses are not formulas of the grammar
        UndefinedCase{"س+", 1, Undefined::Malformed}, UndefinedCase{"()", 1, Undefined::Malformed},
        UndefinedCase{"(س)(س)", 1, Undefined::Malformed},
        UndefinedCase{"جتا س", 1, Undefined::Malformed},
        UndefinedCase{"1.2.3", 1, Undefined::Malformed}, UndefinedCase{"", 1, Undefined::Malformed}));

TEST(StandardArithmetic, TinyNumbersReadAsZero) {
    std::string tiny = "0.";
    tiny.append(400, '0');
    tiny += "1";
    const Value v = evaluateBoth(tiny, 0);
    ASSERT_TRUE(v.defined());
    EXPECT_EQ(v.value, 0.0);
}

TEST(StandardArithmetic, WholePowersAreWithinAFewUlpOfPow) {
    for (const double base : {-3.7, -1.0001, -0.5, 0.3, 1.0, 1.5, 2.0, 7.25, 1e10, 1e-10}) {
        for (int n = -formula::standard::kLargestSquaringExponent;
             n <= formula::standard::kLargestSquaringExponent; ++n) {
            const double expected = std::pow(base, n);
            const double got = formula::standard::wholePower(base, n);
            if (!std::isfinite(expected)) {
                EXPECT_FALSE(std::isfinite(got)) << base << "^" << n;
            } else if (expected == 0.0 || std::fpclassify(expected) == FP_SUBNORMAL) {
                EXPECT_NEAR(got, expected, std::numeric_limits<double>::denorm_min() * 64)
                    << base << "^" << n;
            } else {
                EXPECT_LE(std::fabs(got - expected) / std::fabs(expected), 8e-15)
                    << base << "^" << n;
            }
        }
    }
}

TEST(StandardArithmetic, ConstantPartsAreComputedOnce) {
    // 2*3^2 and the bracket without x leave one multiplication and one addition.
    const Program p(coded("2*3^2*س+(1+4\\2)"));
    EXPECT_EQ(p.instructions().size(), 2u);
    EXPECT_DOUBLE_EQ(p.evaluate(1).value, 21);
    // A whole constant power of x is squared, not handed to pow.
    EXPECT_EQ(Program(coded("س^2")).instructions().front().op, Program::Op::PowWhole);
    EXPECT_EQ(Program(coded("س^2.5")).instructions().front().op, Program::Op::Pow);
    EXPECT_EQ(Program(coded("س+1\\0")).alwaysUndefined(), Undefined::DivisionByZero);
    EXPECT_EQ(Program(coded("س+1")).alwaysUndefined(), Undefined::None);
}

// Every part without x is one constant of the program, whatever it holds: powers with long
// whole exponents (past the squaring ones) and with fractional ones, functions of constants,
// nested brackets, zero divisors. What is left is the instructions that x needs, and the
// values are the plain walk's.
TEST(StandardArithmetic, ConstantSubtreesLeaveOnlyTheInstructionsOfX) {
    struct Case {
        const char* formula;
        std::size_t instructions;
    };
    // The counts: one instruction per operation that takes x or a value made from it (and a
    // load of x to start a second chain); (س*a)\\b is two, as products group from the left.
    const Case cases[] = {
        {"1.0001^99999+1.0001^99999+س", 1}, {".999^9^9*س", 1}, {"س-2^0.5^3", 1},
        {"جـا(2)+س", 1}, {"س*جذر(لـغ(3)^1.5)\\(2-ظـا(1))", 2}, {"(((2+3)^2.5))\\س", 1},
        {"-(2^70)-س", 1}, {"س^(1\\3)", 1}, {"جـا(س)^(2^3)+(4-1)^-1", 3}, {"1\\0*س", 1},
        {"(1.0001^99999+جتا(.5))*س+جـا(س*(2^99))", 5}};
    for (const Case& c : cases) {
        const std::string code = coded(c.formula);
        EXPECT_EQ(Program(code).instructions().size(), c.instructions) << c.formula;
        for (int k = -30; k <= 30; ++k) evaluateBoth(code, k * 0.37);
    }
}

// The prepared program against the plain walk over every formula of the benchmark set,
// at every value a 1921-column trace gives them.
TEST(StandardArithmetic, PreparedAgreesWithPlainOverTheBenchSet) {
    for (const auto& pair : bench::kFormulas) {
        const std::string code = bench::coded(pair.arabic);
        const Program program(code);
        for (int i = 0; i < bench::kValues; ++i) {
            const double x = bench::valueAt(i);
            const Value plain = evaluatePlain(code, x);
            const Value prepared = program.evaluate(x);
            ASSERT_EQ(plain.undefined, prepared.undefined) << pair.latin << " at " << x;
            ASSERT_TRUE(sameBits(plain.value, prepared.value)) << pair.latin << " at " << x;
        }
    }
}

TEST(StandardArithmetic, DeepNestingIsRefusedNotOverflowed) {
    std::string deep(5000, '(');
    deep += formula::ch::Variable;
    deep.append(5000, ')');
    EXPECT_EQ(evaluatePlain(deep, 1).undefined, Undefined::Malformed);
    EXPECT_EQ(Program(deep).evaluate(1).undefined, Undefined::Malformed);
    std::string signs(5000, '-');
    signs += "1";
    EXPECT_EQ(evaluatePlain(signs, 1).undefined, Undefined::Malformed);
}

}  // namespace
