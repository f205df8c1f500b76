// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formula/arithmetic.h"
#include "formula/reducer.h"
#include "formula/stored_real.h"

namespace formula {

// A coded formula prepared once for many evaluations, as the curve tracer needs: one per
// pixel column. It gives exactly what EvaluateFormula gives, bit for bit, boxes and
// failures included, without writing and reading decimal text.
//
// How: everything about the reduction that does not depend on the value of the variable
// (where brackets, function terms and plain segments begin and end, where the variable's
// sign merges with the sign in front of it) is worked out here, once for a variable that is
// written with "+" and once for one written with "-", as one flat list of instructions.
// What remains is the reduction of each plain segment, which depends on values (a negative
// result writes a "-" that the next passes treat as an operator); it is replayed on slots
// (see Slots) or, for other shapes, on a row of tokens (operator characters and numbers)
// that stands for the segment's text character run by character run, and every value is
// rounded exactly as writing it with two or five decimals and reading it back would.
// Texts whose shape this does not cover (only ones the checker refuses) are evaluated by
// EvaluateFormula itself.
//
// Then every part whose inputs do not depend on the variable is computed once, here: powers,
// products and quotients of numbers of the text, whole segments, bracket and function terms,
// the running value they make. A part whose computation shows a box (a zero divisor) or
// fails is left to each evaluation, which shows or fails the same way every time; so is the
// logarithm of 0, which depends on the frame. A power of a constant base whose exponent
// depends on the variable is answered from the base's partial products (PowersOfBase); a
// power of a base that changes to a long constant exponent is remembered by base
// (RememberedPowers), for the bases that come back from column to column.
class CompiledFormula {
public:
    explicit CompiledFormula(std::string_view coded);

    // Not thread-safe: the working rows are reused from one evaluation to the next.
    StoredReal evaluate(StoredReal x, EvalContext& ctx);

    // False when every evaluation is handed to the text reducer.
    bool compiled() const { return compiled_; }

    struct Token {
        char op = 0;            // an operator character, or 0 for a number
        bool variable = false;  // the variable's digits, known only at evaluation
        bool overflow = false;  // a number too large to store: reading it fails
        StoredReal value;       // the number's magnitude as read back
    };
    // A plain segment in which operators and numbers alternate (the shape of every segment
    // of a checked formula; a sign may stand between a power, product or quotient and its
    // right number, as the variable's digits are written there), reduced on slots instead
    // of a row of tokens. Slot 0 is the
    // running value written in front of the segment, slot j its j-th number. A slot holds a
    // number with the sign the text shows in front of it: "-" before a number, or a result
    // written back with "-".
    //
    // Where powers, products and quotients are reduced depends only on the text, never on
    // values: the signs they meet are taken as signs, whichever they are. So they are worked
    // out once, as steps; each step combines two slots into the left one. What is left is a
    // row of signed terms, which the reductions of "-" and "+" fold in an order that does
    // depend on the signs of their results (see CompiledFormula::foldTerms).
    static constexpr std::uint16_t kNoPowers = 0xFFFF;
    struct Step {
        char op = 0;
        // A power of a base that changes to a long constant exponent: the results are
        // remembered by base (RememberedPowers).
        bool remembered = false;
        std::uint16_t left = 0, right = 0;
        std::uint16_t powers = kNoPowers;  // a power of a constant base: its partial products
    };
    struct VariableSlot {
        std::uint16_t slot = 0;
        bool minus = false;  // a "-" in front of the digits
    };
    struct SlotValue {
        StoredReal value;    // the number with its sign, as an operand reads it
        bool minus = false;  // a "-" in front of it ("-0.00" reads as 0)
    };
    struct Slots {
        std::vector<SlotValue> constants;  // the numbers of the text; 0 for the others
        std::vector<VariableSlot> variables;      // slots holding the variable's digits
        std::vector<unsigned char> twoDecimals;   // a number whose two-decimal form is itself
        std::vector<Step> steps;         // powers, products and quotients in their order
        std::vector<std::uint16_t> terms;         // the slots left for "-" and "+", in order
        // A number too large to store ends the reduction where it is read: at the step that
        // takes it (the steps after it are dropped), or at "-" and "+" after every step.
        bool failsAfterSteps = false;
        // Slot 0 is the running value; false when it is known at preparation and its
        // five-decimal form is already in constants[0].
        bool takesRunning = true;
    };
    struct Segment {
        std::vector<Token> tokens;
        bool hasPower = false, hasProduct = false, hasQuotient = false;  // in its tokens
        bool onSlots = false;  // reduced on slots, as described by `plan`
        Slots plan;
    };
    // The bracket structure, flattened into one list run from the start: a bracket or
    // function term saves the running value (Enter), its inner text is reduced from 0, and
    // the result, through the function for a function term, is folded into the saved value
    // by the operator in front of the term (LeaveBracket, LeaveFunction).
    //
    // Once prepared, what is known is folded away: a running value known at preparation is
    // saved (Push) only when a part after it needs the evaluation (Load gives it to that
    // part), and a term whose inner value or saved value is known is folded with that
    // constant (CombineRight: running op value; CombineLeft: value op running).
    struct Instruction {
        enum class Kind : unsigned char {
            Enter, Segment, LeaveBracket, LeaveFunction, Empty,
            Push, Load, Function, CombineRight, CombineLeft,
        };
        Kind kind = Kind::Segment;
        char op = 0;       // the operator in front of a bracket or function term
        char code = 0;     // a function term's code
        std::uint16_t powers = kNoPowers;  // CombineLeft "^": the partial products of value
        bool remembered = false;           // CombineRight "^" to a long exponent, as Step's
        int segment = -1;  // a plain segment's index
        StoredReal value;  // Load, CombineRight, CombineLeft: the constant
    };
    struct Program {
        std::vector<Instruction> instructions;
        std::vector<Segment> segments;
        std::size_t depth = 0;  // the deepest nesting of bracket and function terms
    };

private:
    struct Folding;
    void foldConstants(Program& program, Folding& folding);
    void foldSteps(Slots& plan, const std::optional<StoredReal>& running, Folding& folding);
    std::uint16_t powersOf(StoredReal base);

    StoredReal evaluateSegment(const Segment& segment, StoredReal running, EvalContext& ctx);
    StoredReal evaluateOnSlots(const Slots& plan, StoredReal running, EvalContext& ctx);
    SlotValue foldTerms(const Slots& plan);
    void reduce(char op, EvalContext& ctx);

    std::string coded_;
    bool compiled_ = false;
    Program programs_[2];  // [0]: the variable written with "+", [1]: with "-"
    StoredReal variableDigits_;
    std::vector<StoredReal> saved_;      // running values saved by Enter
    std::vector<Token> row_;
    std::vector<SlotValue> slotValues_;  // working slots, as many as the longest segment needs
    std::vector<SlotValue> positives_;   // working terms of foldTerms
    std::vector<PowersOfBase> powers_;   // the constant bases of powers, each once
    RememberedPowers remembered_;        // long constant exponents of changing bases
};

}  // namespace formula
