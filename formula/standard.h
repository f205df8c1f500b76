// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace formula {

// The two ways a coded formula can be worked out. Standard is ordinary school mathematics
// in doubles; Legacy is the first version's text reduction (EvaluateFormula), kept bit for
// bit for pictures and lessons made with it.
enum class Arithmetic : unsigned char { Standard, Legacy };

namespace standard {

// Why a formula has no value at some x.
enum class Undefined : unsigned char {
    None,            // it has a value
    DivisionByZero,  // a divisor was 0
    Domain,          // anything else: log of x <= 0, root of x < 0, overflow, NaN, ...
    Malformed,       // the text is not a formula of the grammar (never one the checker passed)
};

struct Value {
    double value = 0.0;
    Undefined undefined = Undefined::None;
    bool defined() const { return undefined == Undefined::None; }
};

// The grammar, over a coded formula (function names already coded):
//
//     sum     := product (("+" | "-") product)*     left to right
//     product := signed (("*" | "\") signed)*       left to right
//     signed  := ("+" | "-") signed | power         -2^2 = -4
//     power   := primary ("^" signed)?              right to left: 2^3^2 = 2^9
//     primary := number | "س" | open sum close | function open sum close
//
// The three kinds of brackets group alike. Numbers are read correctly rounded, whatever
// the locale. Every operation is one IEEE double operation; a NaN or infinite value
// anywhere makes the formula undefined at that x, as do a zero divisor, the logarithm of a
// number <= 0 and the root of a negative one.

// The whole exponents that are raised by squaring and multiplying instead of std::pow when
// they do not depend on x: س^2 costs two multiplications instead of a library call.
inline constexpr int kLargestSquaringExponent = 64;

// Base to a whole power n (|n| <= kLargestSquaringExponent) by binary powering; negative
// powers are 1 over the positive one (std::pow when that overflows).
double wholePower(double base, int n);

// The value at x, worked out by walking the text itself with one function per grammar rule.
// Slow and plain: it is the reference the prepared program is checked against.
Value evaluatePlain(std::string_view coded, double x);

// A coded formula parsed once into a flat list of instructions over doubles, for the many
// evaluations of a trace. Parts that do not depend on x are computed once, here. Gives
// exactly what evaluatePlain gives, bit for bit.
class Program {
public:
    explicit Program(std::string_view coded);

    // Not thread-safe: the registers are reused from one evaluation to the next. Inline, so
    // that a formula without instructions (x itself, a constant) costs no call.
    Value evaluate(double x) const {
        if (!steps_.empty()) return run(x);
        if (always_ != Undefined::None) return {0.0, always_};
        return {result_ == 0 ? x : registers_[result_], Undefined::None};
    }

    // Why the formula is undefined whatever x is (a malformed text, or a part without x
    // that has no value, such as 1\0), or None.
    Undefined alwaysUndefined() const { return always_; }

    // The instructions work on an accumulator, which holds x when the program starts and
    // the value of the latest instruction after it, so that a chain of operations never
    // goes through memory. "operand" is register[b]: x, a constant, or an earlier result
    // kept aside.
    enum class Op : unsigned char {
        Add, Sub, Mul, Div, Pow,  // accumulator := accumulator op operand
        PowWhole,                 // accumulator := accumulator ^ b, b the exponent itself (signed)
        Neg, Sin, Cos, Tan, Ln, Exp, Atan, Sqrt, Abs,  // accumulator := f(accumulator)
        SubFrom, DivInto, PowOf,  // accumulator := operand op accumulator
        Load,                     // accumulator := x, to start a new chain
    };
    // After each instruction, register[dst] := accumulator (dst is a scratch register when
    // the value is not needed again). checks says which operands must be finite, for an
    // instruction that could turn an infinite or NaN operand into a finite value.
    struct Instruction {
        Op op;
        std::uint8_t checks;  // kCheckAccumulator | kCheckOperand
        std::uint16_t dst, b;
    };
    static constexpr std::uint8_t kCheckAccumulator = 1;
    static constexpr std::uint8_t kCheckOperand = 2;
    const std::vector<Instruction>& instructions() const { return code_; }

private:
    // What evaluate runs: the instructions with each Load joined to the instruction after
    // it, so that starting a chain with x costs no step of its own, and an end.
    struct Step {
        std::uint8_t entry;  // which code runs it (standard.cpp)
        std::uint8_t checks;
        std::uint16_t keep;  // loading x first: where the accumulator is kept before
        std::uint16_t b;
    };

    // evaluate, for a program with instructions.
    Value run(double x) const;

    std::vector<Instruction> code_;
    std::vector<Step> steps_;
    mutable std::vector<double> registers_;  // [0] is x, [1] scratch; constants and results follow
    std::uint16_t result_ = 0;               // the value's register when there is no instruction
    Undefined always_ = Undefined::None;
    unsigned startFaults_ = 0;  // always_, as evaluate notes faults
};

}  // namespace standard
}  // namespace formula
