// SPDX-License-Identifier: GPL-3.0-or-later

#include "formula/standard.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "formula/notation.h"

namespace formula::standard {

namespace {

using Op = Program::Op;

// How deep brackets, functions and signs may nest before a text is refused. A checked
// formula has at most 252 characters, so it never comes near; this only keeps the stack
// bounded for texts that never went through the checker.
constexpr int kDeepestNesting = 1000;

// What can go wrong in the operations of one evaluation, gathered over all of them: the
// order in which the operations run does not change the verdict.
struct Faults {
    bool zeroDivisor = false;
    bool other = false;

    Undefined verdict() const {
        if (zeroDivisor) return Undefined::DivisionByZero;
        return other ? Undefined::Domain : Undefined::None;
    }
};

bool finite(double v) {
    return std::fabs(v) <= std::numeric_limits<double>::max();
}

Op functionOp(char code) {
    switch (code) {
        case ch::Sin: return Op::Sin;
        case ch::Cos: return Op::Cos;
        case ch::Tan: return Op::Tan;
        case ch::Ln: return Op::Ln;
        case ch::Exp: return Op::Exp;
        case ch::Atan: return Op::Atan;
        case ch::Sqrt: return Op::Sqrt;
        default: return Op::Abs;
    }
}

// One operation, with its own faults noted. The plain evaluation and the preparation's
// constant parts go through here; the prepared program does the same IEEE operations and
// calls the same library functions on the accumulator, so both round alike.
inline double apply(Op op, double a, double b, Faults& faults) {
    double v = 0.0;
    switch (op) {
        case Op::Add: v = a + b; break;
        case Op::Sub: v = a - b; break;
        case Op::Mul: v = a * b; break;
        case Op::Div:
            faults.zeroDivisor |= b == 0.0;
            v = a / b;
            break;
        case Op::Pow: v = std::pow(a, b); break;
        case Op::PowWhole: v = wholePower(a, static_cast<int>(b)); break;
        case Op::Neg: v = -a; break;
        case Op::Sin: v = std::sin(a); break;
        case Op::Cos: v = std::cos(a); break;
        case Op::Tan: v = std::tan(a); break;
        case Op::Ln:
            faults.other |= !(a > 0.0);
            v = std::log(a);
            break;
        case Op::Exp: v = std::exp(a); break;
        case Op::Atan: v = std::atan(a); break;
        case Op::Sqrt:
            faults.other |= a < 0.0;
            v = std::sqrt(a);
            break;
        case Op::Abs: v = std::fabs(a); break;
        // Only the prepared program has these; the grammar's operations are the ones above.
        case Op::SubFrom:
        case Op::DivInto:
        case Op::PowOf:
        case Op::Load: break;
    }
    faults.other |= !finite(v);
    return v;
}

// A whole exponent that binary powering may raise to, when it does not depend on x.
bool squaringExponent(double exponent) {
    return std::fabs(exponent) <= kLargestSquaringExponent && std::trunc(exponent) == exponent;
}

bool isDigitOrPoint(char c) {
    return (c >= '0' && c <= '9') || c == '.';
}

// The grammar, once, for both evaluations. Builder decides what a rule makes: the plain
// evaluation makes values, the preparation makes instructions.
//
//   Item Builder::number(double), variable(), negate(Item), binary(Op, Item, Item),
//        power(Item, Item), function(Op, Item), and overflow() for a number too large
template <class Builder>
class Parser {
public:
    using Item = typename Builder::Item;

    Parser(std::string_view text, Builder& builder) : text_(text), builder_(builder) {}

    // The whole text as one sum; false when it is not a formula of the grammar.
    bool parse(Item& out) {
        out = sum();
        return ok_ && pos_ == text_.size();
    }

private:
    char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
    bool atEnd() const { return pos_ >= text_.size(); }

    // sum := product (("+" | "-") product)*
    Item sum() {
        Item left = product();
        while (ok_ && !atEnd() && (peek() == '+' || peek() == '-')) {
            const Op op = text_[pos_++] == '+' ? Op::Add : Op::Sub;
            left = builder_.binary(op, left, product());
        }
        return left;
    }

    // product := signed (("*" | "\") signed)*
    Item product() {
        Item left = signedPower();
        while (ok_ && !atEnd() && (peek() == '*' || peek() == '\\')) {
            const Op op = text_[pos_++] == '*' ? Op::Mul : Op::Div;
            left = builder_.binary(op, left, signedPower());
        }
        return left;
    }

    // signed := ("+" | "-") signed | power
    Item signedPower() {
        if (!enter()) return Item{};
        Item item{};
        if (peek() == '+') {
            ++pos_;
            item = signedPower();
        } else if (peek() == '-') {
            ++pos_;
            item = builder_.negate(signedPower());
        } else {
            item = power();
        }
        --depth_;
        return item;
    }

    // power := primary ("^" signed)?
    Item power() {
        Item base = primary();
        if (ok_ && peek() == '^') {
            ++pos_;
            Item exponent = signedPower();
            return builder_.power(base, exponent);
        }
        return base;
    }

    // primary := number | "س" | open sum close | function open sum close
    Item primary() {
        const char c = peek();
        if (isDigitOrPoint(c)) return number();
        if (c == ch::Variable) {
            ++pos_;
            return builder_.variable();
        }
        if (OpenBracketChars.contains(c)) return bracketed();
        if (FunctionCodeChars.contains(c)) {
            ++pos_;
            if (!OpenBracketChars.contains(peek())) return fail();
            return builder_.function(functionOp(c), bracketed());
        }
        return fail();
    }

    // open sum close, with any of the three kinds on either side.
    Item bracketed() {
        if (!enter()) return Item{};
        ++pos_;
        Item inner = sum();
        if (ok_ && !CloseBracketChars.contains(peek())) return fail();
        ++pos_;
        --depth_;
        return inner;
    }

    // A run of digits and points, read correctly rounded and independently of the locale.
    Item number() {
        const std::size_t start = pos_;
        while (isDigitOrPoint(peek())) ++pos_;
        const char* first = text_.data() + start;
        const char* last = text_.data() + pos_;
        double value = 0.0;
        const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::fixed);
        if (end != last || ec == std::errc::invalid_argument) return fail();
        if (ec == std::errc::result_out_of_range) {
            // Too small to be told from 0, or too large for a double.
            for (const char* p = first; p != last && *p != '.'; ++p) {
                if (*p != '0') return builder_.overflow();
            }
            value = 0.0;
        }
        return builder_.number(value);
    }

    bool enter() {
        if (++depth_ <= kDeepestNesting) return true;
        fail();
        return false;
    }

    Item fail() {
        ok_ = false;
        pos_ = text_.size();
        return Item{};
    }

    std::string_view text_;
    Builder& builder_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    bool ok_ = true;
};

// The plain evaluation: every rule gives its value at once.
struct Evaluator {
    struct Item {
        double value = 0.0;
        bool usesX = false;
    };
    double x;
    Faults faults;

    Item number(double v) { return {v, false}; }
    Item overflow() {
        faults.other = true;
        return {0.0, false};
    }
    Item variable() { return {x, true}; }
    Item negate(Item a) { return {apply(Op::Neg, a.value, 0.0, faults), a.usesX}; }
    Item binary(Op op, Item a, Item b) {
        return {apply(op, a.value, b.value, faults), a.usesX || b.usesX};
    }
    Item power(Item base, Item exponent) {
        const bool whole = !exponent.usesX && squaringExponent(exponent.value);
        return {apply(whole ? Op::PowWhole : Op::Pow, base.value, exponent.value, faults),
                base.usesX || exponent.usesX};
    }
    Item function(Op op, Item a) { return {apply(op, a.value, 0.0, faults), a.usesX}; }
};

// The preparation: a part without x becomes a constant at once (with its faults kept for
// every evaluation); a part with x becomes instructions on the accumulator, made in the
// order the parser finishes the parts, so that the latest part made is the one in the
// accumulator. When both operands of an operation depend on x, the left one is kept aside
// in a register of its own, and the operation is made reversed on the right one.
//
// Only the instructions that may turn an infinite or NaN operand into a finite value check
// that operand: all the others give an infinite or NaN value from one, so that such a value
// made anywhere reaches either one of those checks or the end, where the result is checked.
// x itself is no operation's result and is never checked, as in the plain evaluation.
struct Assembler {
    enum class Kind : unsigned char { Constant, Variable, Computed };
    struct Item {
        Kind kind = Kind::Constant;
        std::uint16_t reg = 0;  // a constant's register; 0, x's, for the variable
        std::size_t at = 0;     // the instruction that computes a Computed item
    };
    static constexpr std::uint16_t kScratch = 1;

    std::vector<double> registers{0.0, 0.0};  // x, scratch
    std::vector<Program::Instruction> code;
    Faults constantFaults;
    bool full = false;

    Item constant(double v) { return {Kind::Constant, add(v), 0}; }
    Item number(double v) { return constant(v); }
    Item overflow() {
        constantFaults.other = true;
        return constant(0.0);
    }
    Item variable() { return {Kind::Variable, 0, 0}; }
    Item negate(Item a) { return unary(Op::Neg, a); }
    Item function(Op op, Item a) { return unary(op, a); }

    Item unary(Op op, Item a) {
        if (a.kind == Kind::Constant) {
            return constant(apply(op, registers[a.reg], 0.0, constantFaults));
        }
        toAccumulator(a);
        // exp(-inf) = 0, atan(inf) = pi/2
        const bool absorbs = (op == Op::Exp || op == Op::Atan) && a.kind == Kind::Computed;
        return emit(op, kScratch, absorbs ? Program::kCheckAccumulator : 0);
    }

    Item binary(Op op, Item a, Item b) {
        if (a.kind == Kind::Constant && b.kind == Kind::Constant) {
            return constant(apply(op, registers[a.reg], registers[b.reg], constantFaults));
        }
        if (b.kind != Kind::Computed) {
            if (a.kind == Kind::Constant) {  // constant op x
                emit(Op::Load, kScratch, 0);
                return emit(reversed(op), a.reg, 0);
            }
            toAccumulator(a);
            return emit(op, b.reg, checks(op, a.kind == Kind::Computed, false));
        }
        // b is in the accumulator; a, when computed, is kept aside.
        std::uint16_t operand = a.reg;
        if (a.kind == Kind::Computed) {
            operand = add(0.0);
            code[a.at].dst = operand;
        }
        const Op r = reversed(op);
        return emit(r, operand, checks(r, true, a.kind == Kind::Computed));
    }

    Item power(Item base, Item exponent) {
        if (exponent.kind == Kind::Constant && squaringExponent(registers[exponent.reg])) {
            const int n = static_cast<int>(registers[exponent.reg]);
            if (base.kind == Kind::Constant) {
                return constant(apply(Op::PowWhole, registers[base.reg], n, constantFaults));
            }
            toAccumulator(base);
            // The exponent itself, not a register, travels in the instruction. A power
            // <= 0 of an infinite value is finite (1 or 0).
            const bool absorbs = n <= 0 && base.kind == Kind::Computed;
            return emit(Op::PowWhole, static_cast<std::uint16_t>(static_cast<std::int16_t>(n)),
                        absorbs ? Program::kCheckAccumulator : 0);
        }
        return binary(Op::Pow, base, exponent);
    }

    // The operation with its operands swapped: a op b = reversed(op)(b, a).
    static Op reversed(Op op) {
        switch (op) {
            case Op::Sub: return Op::SubFrom;
            case Op::Div: return Op::DivInto;
            case Op::Pow: return Op::PowOf;
            default: return op;  // + and * give the same bits either way
        }
    }

    // The operands a binary instruction checks: those that are results of operations and
    // that it could turn finite (a divisor, both sides of a power).
    static std::uint8_t checks(Op op, bool accumulatorComputed, bool operandComputed) {
        const std::uint8_t acc = accumulatorComputed ? Program::kCheckAccumulator : 0;
        const std::uint8_t operand = operandComputed ? Program::kCheckOperand : 0;
        switch (op) {
            case Op::Div: return operand;
            case Op::DivInto: return acc;
            case Op::Pow:
            case Op::PowOf: return acc | operand;
            default: return 0;
        }
    }

    // x is loaded for a chain that starts with it; a computed item is the latest one made,
    // already in the accumulator.
    void toAccumulator(Item a) {
        if (a.kind == Kind::Variable) emit(Op::Load, kScratch, 0);
    }

    Item emit(Op op, std::uint16_t b, std::uint8_t checks) {
        code.push_back({op, checks, kScratch, b});
        return {Kind::Computed, 0, code.size() - 1};
    }
    std::uint16_t add(double v) {
        if (registers.size() >= std::numeric_limits<std::uint16_t>::max()) {
            full = true;
            return 0;
        }
        registers.push_back(v);
        return static_cast<std::uint16_t>(registers.size() - 1);
    }
};

}  // namespace

double wholePower(double base, int n) {
    unsigned m = n < 0 ? static_cast<unsigned>(-n) : static_cast<unsigned>(n);
    double result = 1.0;
    double square = base;
    bool first = true;
    while (m != 0) {
        if (m & 1u) {
            result = first ? square : result * square;
            first = false;
        }
        m >>= 1;
        if (m != 0) square *= square;
    }
    if (n >= 0) return result;
    // 1e10^-64 is a tiny number, not undefined: the positive power overflowing does not make
    // its reciprocal so.
    if (!finite(result)) return std::pow(base, static_cast<double>(n));
    return 1.0 / result;
}

Value evaluatePlain(std::string_view coded, double x) {
    Evaluator evaluator{x, {}};
    Parser<Evaluator> parser(coded, evaluator);
    Evaluator::Item item;
    if (!parser.parse(item)) return {0.0, Undefined::Malformed};
    const Undefined verdict = evaluator.faults.verdict();
    if (verdict != Undefined::None) return {0.0, verdict};
    return {item.value, Undefined::None};
}

// The code evaluate runs for an instruction (its entry): one per instruction, with the
// cheap operations that may be asked to check an operand split in two, so that none tests
// at each evaluation whether it must, and the square apart from the other whole powers.
// Each has a second entry, kFromX later, that loads x into the accumulator first.
#define ZULVANO_ENTRIES(E)                                                                    \
    E(Add) E(Sub) E(Mul) E(Div) E(DivChecked) E(SubFrom) E(DivInto) E(DivIntoChecked) E(Pow) \
    E(PowOf) E(Square) E(PowWhole) E(Neg) E(Sin) E(Cos) E(Tan) E(Ln) E(Exp) E(Atan) E(Sqrt)  \
    E(Abs) E(Load)

namespace {

enum class Entry : std::uint8_t {
#define ZULVANO_NAME(name) name,
    ZULVANO_ENTRIES(ZULVANO_NAME)
#undef ZULVANO_NAME
    Count
};
constexpr std::uint8_t kFromX = static_cast<std::uint8_t>(Entry::Count);
constexpr std::uint8_t kEnd = 2 * kFromX;

// What is found wrong while evaluate runs, as bits.
constexpr unsigned kOtherFault = 1;
constexpr unsigned kZeroDivisor = 2;

Entry entryOf(const Program::Instruction& in) {
    switch (in.op) {
        case Op::Add: return Entry::Add;
        case Op::Sub: return Entry::Sub;
        case Op::Mul: return Entry::Mul;
        case Op::Div: return in.checks & Program::kCheckOperand ? Entry::DivChecked : Entry::Div;
        case Op::SubFrom: return Entry::SubFrom;
        case Op::DivInto:
            return in.checks & Program::kCheckAccumulator ? Entry::DivIntoChecked : Entry::DivInto;
        case Op::Pow: return Entry::Pow;
        case Op::PowOf: return Entry::PowOf;
        // wholePower(a, 2) is a * a.
        case Op::PowWhole:
            return static_cast<std::int16_t>(in.b) == 2 ? Entry::Square : Entry::PowWhole;
        case Op::Neg: return Entry::Neg;
        case Op::Sin: return Entry::Sin;
        case Op::Cos: return Entry::Cos;
        case Op::Tan: return Entry::Tan;
        case Op::Ln: return Entry::Ln;
        case Op::Exp: return Entry::Exp;
        case Op::Atan: return Entry::Atan;
        case Op::Sqrt: return Entry::Sqrt;
        case Op::Abs: return Entry::Abs;
        case Op::Load: break;
    }
    return Entry::Load;
}

}  // namespace

Program::Program(std::string_view coded) {
    Assembler assembler;
    Parser<Assembler> parser(coded, assembler);
    Assembler::Item item;
    if (!parser.parse(item) || assembler.full) {
        always_ = Undefined::Malformed;
        registers_.assign(2, 0.0);
        return;
    }
    code_ = std::move(assembler.code);
    // The accumulator starts with x.
    if (!code_.empty() && code_.front().op == Op::Load) code_.erase(code_.begin());
    for (std::size_t i = 0; i < code_.size(); ++i) {
        // A Load is always followed by the instruction that uses x.
        const bool fromX = code_[i].op == Op::Load && i + 1 < code_.size();
        if (fromX) ++i;
        const Instruction& in = code_[i];
        const int entry = static_cast<int>(entryOf(in)) + (fromX ? kFromX : 0);
        // Only a value that a new chain puts out of the accumulator can be needed again, and
        // every new chain starts with x: the step that loads x keeps the value before it
        // (the instruction before the Load) where that instruction says.
        const std::uint16_t keep = fromX && i >= 2 ? code_[i - 2].dst : Assembler::kScratch;
        steps_.push_back({static_cast<std::uint8_t>(entry), in.checks, keep, in.b});
    }
    if (!steps_.empty()) steps_.push_back({kEnd, 0, Assembler::kScratch, 0});
    registers_ = std::move(assembler.registers);
    result_ = item.reg;
    always_ = assembler.constantFaults.verdict();
    // A part without x that has no value leaves the formula without one at every x; a zero
    // divisor met there still names the cause.
    startFaults_ = always_ == Undefined::DivisionByZero ? kZeroDivisor
                   : always_ == Undefined::Domain       ? kOtherFault
                                                        : 0;
}

// Each instruction's code ends by going straight to the next one's (threaded code, with
// GCC's and Clang's labels as values): one indirect jump per instruction, each from its
// own place, which processors predict better than a single shared one.
#define ZULVANO_NEXT() \
    ++in;              \
    goto* entries[in->entry]
// The entry from x: keeps the accumulator aside, loads x, then goes on as the instruction.
#define ZULVANO_FROM_X(name) \
    name##_x:                \
    r[in->keep] = acc;       \
    acc = x;                 \
    name
#define ZULVANO_CHECK(condition) faults |= (condition) ? kOtherFault : 0u

Value Program::run(double x) const {
    static const void* const entries[2 * kFromX + 1] = {
#define ZULVANO_ADDRESS(name) &&name,
#define ZULVANO_ADDRESS_X(name) &&name##_x,
        ZULVANO_ENTRIES(ZULVANO_ADDRESS) ZULVANO_ENTRIES(ZULVANO_ADDRESS_X) &&End,
#undef ZULVANO_ADDRESS
#undef ZULVANO_ADDRESS_X
    };
    double* r = registers_.data();
    r[0] = x;
    double acc = x;
    unsigned faults = startFaults_;
    const Step* in = steps_.data();
    goto* entries[in->entry];

    ZULVANO_FROM_X(Add): acc = acc + r[in->b];
    ZULVANO_NEXT();
    ZULVANO_FROM_X(Sub): acc = acc - r[in->b];
    ZULVANO_NEXT();
    ZULVANO_FROM_X(Mul): acc = acc * r[in->b];
    ZULVANO_NEXT();
    ZULVANO_FROM_X(Square): acc = acc * acc;
    ZULVANO_NEXT();
    ZULVANO_FROM_X(Div): {
        const double d = r[in->b];
        faults |= d == 0.0 ? kZeroDivisor : 0u;
        acc = acc / d;
    }
    ZULVANO_NEXT();
    ZULVANO_FROM_X(DivChecked): {
        const double d = r[in->b];
        faults |= d == 0.0 ? kZeroDivisor : 0u;
        ZULVANO_CHECK(!finite(d));
        acc = acc / d;
    }
    ZULVANO_NEXT();
    ZULVANO_FROM_X(SubFrom): acc = r[in->b] - acc;
    ZULVANO_NEXT();
    ZULVANO_FROM_X(DivInto):
    faults |= acc == 0.0 ? kZeroDivisor : 0u;
    acc = r[in->b] / acc;
    ZULVANO_NEXT();
    ZULVANO_FROM_X(DivIntoChecked):
    faults |= acc == 0.0 ? kZeroDivisor : 0u;
    ZULVANO_CHECK(!finite(acc));
    acc = r[in->b] / acc;
    ZULVANO_NEXT();
    ZULVANO_FROM_X(Pow): {
        const double e = r[in->b];
        ZULVANO_CHECK(((in->checks & kCheckAccumulator) && !finite(acc)) ||
                      ((in->checks & kCheckOperand) && !finite(e)));
        acc = std::pow(acc, e);
    }
    ZULVANO_NEXT();
    ZULVANO_FROM_X(PowOf): {
        const double base = r[in->b];
        ZULVANO_CHECK(((in->checks & kCheckAccumulator) && !finite(acc)) ||
                      ((in->checks & kCheckOperand) && !finite(base)));
        acc = std::pow(base, acc);
    }
    ZULVANO_NEXT();
    ZULVANO_FROM_X(PowWhole):
    ZULVANO_CHECK((in->checks & kCheckAccumulator) && !finite(acc));
    acc = wholePower(acc, static_cast<std::int16_t>(in->b));
    ZULVANO_NEXT();
    ZULVANO_FROM_X(Neg): acc = -acc;
    ZULVANO_NEXT();
    ZULVANO_FROM_X(Sin): acc = std::sin(acc);
    ZULVANO_NEXT();
    ZULVANO_FROM_X(Cos): acc = std::cos(acc);
    ZULVANO_NEXT();
    ZULVANO_FROM_X(Tan): acc = std::tan(acc);
    ZULVANO_NEXT();
    ZULVANO_FROM_X(Ln):
    ZULVANO_CHECK(!(acc > 0.0));
    acc = std::log(acc);
    ZULVANO_NEXT();
    ZULVANO_FROM_X(Exp):
    ZULVANO_CHECK((in->checks & kCheckAccumulator) && !finite(acc));
    acc = std::exp(acc);
    ZULVANO_NEXT();
    ZULVANO_FROM_X(Atan):
    ZULVANO_CHECK((in->checks & kCheckAccumulator) && !finite(acc));
    acc = std::atan(acc);
    ZULVANO_NEXT();
    ZULVANO_FROM_X(Sqrt):
    ZULVANO_CHECK(acc < 0.0);
    acc = std::sqrt(acc);
    ZULVANO_NEXT();
    ZULVANO_FROM_X(Abs): acc = std::fabs(acc);
    ZULVANO_NEXT();
    ZULVANO_FROM_X(Load):  // never made: a Load is joined to the instruction after it
    acc = x;
    ZULVANO_NEXT();

End:
    // The result, as the operation that made it, must be finite.
    ZULVANO_CHECK(!finite(acc));
    if (faults == 0) return {acc, Undefined::None};
    return {0.0, faults & kZeroDivisor ? Undefined::DivisionByZero : Undefined::Domain};
}

#undef ZULVANO_NEXT
#undef ZULVANO_FROM_X
#undef ZULVANO_CHECK
#undef ZULVANO_ENTRIES

}  // namespace formula::standard
