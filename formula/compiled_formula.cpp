// SPDX-License-Identifier: GPL-3.0-or-later

#include "formula/compiled_formula.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

#include "formula/decimal_text.h"
#include "formula/errors.h"
#include "formula/fast_functions.h"

namespace formula {

namespace {

using Token = CompiledFormula::Token;
using Segment = CompiledFormula::Segment;
using Instruction = CompiledFormula::Instruction;
using Program = CompiledFormula::Program;

// Stands for the digits of the variable's value in the texts worked out at preparation.
constexpr char kDigitsMark = '\x01';

using Kind = Instruction::Kind;

Instruction instructionOf(Kind kind, char op = 0, char code = 0) {
    Instruction in;
    in.kind = kind;
    in.op = op;
    in.code = code;
    return in;
}

Token operatorToken(char op) {
    Token t;
    t.op = op;
    return t;
}

bool isOperator(char c) {
    return OperatorChars.contains(c);
}

bool isSign(char c) {
    return c == '+' || c == '-';
}

StoredReal negated(StoredReal v) {
    return v.negated();
}

// Thrown while preparing when the text has a shape the token rows do not model.
struct Unsupported {};

// The variable's substitution, done on the text with kDigitsMark for its digits: the sign
// written in front of the digits merges with the sign before the letter.
void substituteSymbolically(Text& text, char sign) {
    std::size_t p = 0;
    while ((p = text.find(ch::Variable, p)) != Text::npos) {
        text.erase(p, 1);
        const char before = p > 0 ? text[p - 1] : '\0';
        if (before == '+') {
            text.replace(p - 1, 1, {sign, kDigitsMark});
        } else if (before == '-' && sign == '-') {
            text.replace(p - 1, 1, {'+', kDigitsMark});
        } else if (before == '-') {
            text.insert(p, 1, kDigitsMark);
        } else {
            text.insert(p, {sign, kDigitsMark});
        }
        p = p > 0 ? p - 1 : 0;
    }
}

// A plain segment's text as a row of tokens. It must begin with an operator, or its first
// number would run into the running value written in front of it.
std::vector<Token> tokenize(std::string_view piece) {
    if (piece.empty() || !isOperator(piece[0])) throw Unsupported{};
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < piece.size()) {
        if (isOperator(piece[i])) {
            tokens.push_back(operatorToken(piece[i]));
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < piece.size() && !isOperator(piece[end])) ++end;
        const std::string_view run = piece.substr(i, end - i);
        Token number;
        if (run.size() == 1 && run[0] == kDigitsMark) {
            number.variable = true;
        } else {
            for (const char c : run) {
                if (!DigitChars.contains(c) && c != '.') throw Unsupported{};
            }
            try {
                number.value = readNumber(run);
            } catch (const EvaluationError&) {
                number.overflow = true;  // fails when the reduction reads it, as text would
            }
        }
        tokens.push_back(number);
        i = end;
    }
    return tokens;
}

// The row of a segment while its powers, products and quotients are worked out: numbers
// by slot, and every "+" or "-" as '+', since there they are only signs.
struct Mark {
    char op = 0;  // 0 for a number
    std::uint16_t slot = 0;
};

std::size_t lastMark(const std::vector<Mark>& row, char op) {
    for (std::size_t k = row.size(); k > 0; --k) {
        if (row[k - 1].op == op) return k - 1;
    }
    return row.size();
}

// Prepares a segment for reduction on slots when operators and numbers alternate in it,
// a sign allowed between a power, product or quotient and its right number (as the
// variable's digits are written after them); replays the reduction of powers, products
// and quotients on marks, as reduce() does on tokens, recording which slots each step
// combines. Returns false for any other shape.
bool prepareSlots(Segment& segment) {
    const std::vector<Token>& tokens = segment.tokens;
    CompiledFormula::Slots slots;
    std::vector<std::uint16_t> overflows;  // slots of numbers too large to store
    slots.constants.push_back({});  // the running value's slot
    slots.twoDecimals.push_back(false);
    std::vector<Mark> row{{0, 0}};
    for (std::size_t i = 0; i < tokens.size();) {
        const char op = tokens[i++].op;
        if (op == 0) return false;
        row.push_back({isSign(op) ? '+' : op, 0});
        char sign = isSign(op) ? op : '+';
        if (!isSign(op) && i < tokens.size() && isSign(tokens[i].op)) {
            sign = tokens[i++].op;
            row.push_back({'+', 0});
        }
        if (i >= tokens.size() || tokens[i].op != 0) return false;
        const Token& number = tokens[i++];
        if (slots.constants.size() > 0xFFFF) return false;
        const auto slot = static_cast<std::uint16_t>(slots.constants.size());
        const bool negative = sign == '-';
        if (number.overflow) {
            overflows.push_back(slot);
            slots.constants.push_back({});
            slots.twoDecimals.push_back(false);
        } else if (number.variable) {
            slots.variables.push_back({slot, negative});
            slots.constants.push_back({});
            slots.twoDecimals.push_back(true);
        } else {
            slots.constants.push_back({negative ? number.value.negated() : number.value, negative});
            slots.twoDecimals.push_back(twoDecimalsMagnitude(number.value) == number.value);
        }
        row.push_back({0, slot});
    }
    for (const char op : {'^', '*', '\\'}) {
        std::size_t k = lastMark(row, op);
        while (k < row.size() && k > 0) {
            if (row[k - 1].op != 0) return false;
            std::size_t begin = k - 1;
            if (begin > 0 && row[begin - 1].op == '+') --begin;
            std::size_t end = k + 1;
            if (end < row.size() && row[end].op == '+') ++end;
            if (end >= row.size() || row[end].op != 0) return false;
            const std::uint16_t left = row[k - 1].slot;
            slots.steps.push_back({op, false, left, row[end].slot});
            slots.twoDecimals[left] = true;  // written back with two decimals
            ++end;
            row[begin] = {'+', 0};
            row[begin + 1] = {0, left};
            row.erase(row.begin() + static_cast<std::ptrdiff_t>(begin + 2),
                      row.begin() + static_cast<std::ptrdiff_t>(end));
            const std::size_t previous = k;
            k = lastMark(row, op);
            if (k < row.size() && k >= previous) return false;
        }
    }
    // Left: [sign] number, then sign number, sign number ...
    std::size_t i = row[0].op == '+' ? 1 : 0;
    if (i >= row.size() || row[i].op != 0) return false;
    slots.terms.push_back(row[i].slot);
    for (++i; i < row.size(); i += 2) {
        if (row[i].op != '+' || i + 1 >= row.size() || row[i + 1].op != 0) return false;
        slots.terms.push_back(row[i + 1].slot);
    }
    // A number too large to store is read by the first step that takes it, which fails, or,
    // when none does, it is one of the terms, read after every step. A step writes its
    // result into its left slot, so a slot holds that number until a step reads it.
    if (!overflows.empty()) {
        slots.failsAfterSteps = true;
        const auto unreadable = [&](std::uint16_t slot) {
            return std::find(overflows.begin(), overflows.end(), slot) != overflows.end();
        };
        for (std::size_t k = 0; k < slots.steps.size(); ++k) {
            if (unreadable(slots.steps[k].left) || unreadable(slots.steps[k].right)) {
                slots.steps.resize(k);
                break;
            }
        }
    }
    segment.plan = std::move(slots);
    segment.onSlots = true;
    return true;
}

// A cut of the text the reducer makes by counting characters must not fall inside the
// variable's digits, which stand here as one mark. Only texts the checker refuses do that
// (an unbalanced bracket, a number right before a bracket).
void requireWholeNumberAt(const Text& text, std::size_t end) {
    if (end >= 1 && end <= text.size() && text[end - 1] == kDigitsMark) throw Unsupported{};
}

// A plain segment's text, prepared.
void addSegment(Program& program, std::string_view piece) {
    Segment segment;
    segment.tokens = tokenize(piece);
    for (const Token& t : segment.tokens) {
        segment.hasPower |= t.op == '^';
        segment.hasProduct |= t.op == '*';
        segment.hasQuotient |= t.op == '\\';
    }
    prepareSlots(segment);
    Instruction instruction;
    instruction.segment = static_cast<int>(program.segments.size());
    program.segments.push_back(std::move(segment));
    program.instructions.push_back(instruction);
}

// The bracket structure of the reduction, worked out once: the same steps on the same
// text as the text reducer, recording what it would compute instead of computing it.
void prepareSequence(Program& program, Text text, std::size_t depth) {
    program.depth = std::max(program.depth, depth);
    if (text.empty()) {
        program.instructions.push_back(instructionOf(Kind::Empty));
        return;
    }
    if (!isSign(text[0])) text.insert(text.begin(), '+');
    while (!text.empty()) {
        const char c = text.size() >= 2 ? text[1] : '\0';
        if (c == '(') {
            const std::size_t e = MatchBracket(text, 2);
            requireWholeNumberAt(text, e);
            program.instructions.push_back(instructionOf(Kind::Enter));
            prepareSequence(program, e >= 3 ? text.substr(2, e - 3) : Text(), depth + 1);
            program.instructions.push_back(instructionOf(Kind::LeaveBracket, text[0]));
            text.erase(0, e);
        } else if (c != '\0' && FunctionCodeChars.contains(c)) {
            const std::size_t e = MatchBracket(text, 3);
            requireWholeNumberAt(text, e);
            program.instructions.push_back(instructionOf(Kind::Enter));
            prepareSequence(program, e >= 4 ? text.substr(3, e - 4) : Text(), depth + 1);
            program.instructions.push_back(instructionOf(Kind::LeaveFunction, text[0], c));
            text.erase(0, e);
        } else {
            const std::size_t p = text.find('(');
            if (p == Text::npos) {
                addSegment(program, text);
                text.clear();
            } else {
                const std::size_t P = p + 1;
                if (P < 3) throw Unsupported{};
                const std::size_t L = FunctionCodeChars.contains(text[P - 2]) ? P - 3 : P - 2;
                if (L < 1) throw Unsupported{};
                for (std::size_t k = L; k + 1 < P; ++k) requireWholeNumberAt(text, k + 1);
                addSegment(program, std::string_view(text).substr(0, L));
                text.erase(0, L);
            }
        }
    }
}

}  // namespace

namespace {

using SlotValue = CompiledFormula::SlotValue;

// A result as the slot it is written back into: its two-decimal digits with its sign.
SlotValue writtenBack(StoredReal r) {
    const StoredReal magnitude = twoDecimalsMagnitude(r);
    return r.isNegative() ? SlotValue{magnitude.negated(), true} : SlotValue{magnitude, false};
}

// The running value as the slot in front of a segment: written with five decimals, "-" in
// front when negative.
SlotValue runningSlot(StoredReal running) {
    const StoredReal prefix = running.isZero() ? running : fiveDecimalsMagnitude(running);
    return running.isNegative() ? SlotValue{prefix.negated(), true} : SlotValue{prefix, false};
}

// The reduction of "left - right" or "left + right" between two terms, written back.
SlotValue combineTerms(char op, SlotValue left, SlotValue right, bool rightInTwoDecimals) {
    const StoredReal b = right.value.magnitude();
    if (left.value.isZero() && rightInTwoDecimals) {
        // 0 - b and 0 + b store b's own value, and a two-decimal form written again gives
        // itself: X = n / 100 stored lies within half a stored unit of n / 100; when that is
        // below 0.005 the digits of X are n again, and when it is above, the stored real
        // nearest to X's digits (within 0.005 of X) is X.
        if (op == '-' && !b.isZero()) return {b.negated(), true};
        return {b, false};
    }
    return writtenBack(op == '-' ? StoredReal::difference(left.value, b)
                                 : StoredReal::sum(left.value, b));
}


Instruction constantInstruction(Kind kind, char op, StoredReal value) {
    Instruction in = instructionOf(kind, op);
    in.value = value;
    return in;
}

// An evaluation done at preparation, for its value only: the boxes it would show are kept
// here, and a part that shows one is left to every evaluation instead.
struct QuietContext {
    CollectingReporter reporter;
    EvalContext context{reporter, FrameRows{}};
    bool quiet() const { return reporter.boxes.empty(); }
};

// An exponent whose power may take many steps, worth remembering by base: RaiseToPower
// takes as many as the exponent's whole part, up to 46340.
bool longExponent(StoredReal exponent) {
    return std::fabs(exponent.toDouble()) >= 65;
}

// The function of a function term applied to a known value, unless the result depends on
// the frame (the logarithm of 0) or the function fails.
std::optional<StoredReal> knownFunction(char code, StoredReal v) {
    if (code == ch::Ln && v.isZero()) return std::nullopt;
    try {
        return ApplyFunctionFast(code, v, FrameRows{});
    } catch (const EvaluationError&) {
        return std::nullopt;
    }
}

}  // namespace

// What the folding of both programs shares: the powers of known operands already computed.
// The same power is often written many times, and each program computes it again; a long
// exponent costs up to 46340 multiplications.
struct CompiledFormula::Folding {
    struct KnownPower {
        std::uint64_t base = 0, exponent = 0;  // the operands' bits
        std::optional<StoredReal> result;
    };
    std::vector<KnownPower> powers;

    // op applied to two known values, unless that shows a box or fails.
    std::optional<StoredReal> operation(char op, StoredReal a, StoredReal b) {
        if (op != '^') return quietly(op, a, b);
        const auto base = std::bit_cast<std::uint64_t>(a.toDouble());
        const auto exponent = std::bit_cast<std::uint64_t>(b.toDouble());
        for (const KnownPower& known : powers) {
            if (known.base == base && known.exponent == exponent) return known.result;
        }
        powers.push_back({base, exponent, quietly(op, a, b)});
        return powers.back().result;
    }

    static std::optional<StoredReal> quietly(char op, StoredReal a, StoredReal b) {
        QuietContext q;
        try {
            const StoredReal r = ApplyOperator(op, a, b, q.reporter);
            if (q.quiet()) return r;
        } catch (const EvaluationError&) {
        }
        return std::nullopt;
    }
};

CompiledFormula::CompiledFormula(std::string_view coded) : coded_(coded) {
    Text text(coded);
    for (char& c : text) {
        if (c == '[' || c == '{') c = '(';
        if (c == ']' || c == '}') c = ')';
        if (!AllowedChars.contains(c)) return;  // stays with the text reducer
    }
    try {
        for (int variant = 0; variant < 2; ++variant) {
            Text t = text;
            if (!t.empty() && !isSign(t[0])) t.insert(t.begin(), '+');
            substituteSymbolically(t, variant == 0 ? '+' : '-');
            prepareSequence(programs_[variant], std::move(t), 0);
        }
        compiled_ = true;
        std::size_t slotCount = 0;
        for (const Program& program : programs_) {
            for (const Segment& segment : program.segments) {
                slotCount = std::max(slotCount, segment.plan.constants.size());
            }
            saved_.resize(std::max(saved_.size(), program.depth + 1));
        }
        slotValues_.resize(slotCount);
        positives_.resize(slotCount);
    } catch (const Unsupported&) {
        compiled_ = false;
        return;
    }
    Folding folding;
    for (Program& program : programs_) foldConstants(program, folding);
}

std::uint16_t CompiledFormula::powersOf(StoredReal base) {
    for (std::size_t k = 0; k < powers_.size(); ++k) {
        if (std::bit_cast<std::uint64_t>(powers_[k].base().toDouble()) ==
            std::bit_cast<std::uint64_t>(base.toDouble())) {
            return static_cast<std::uint16_t>(k);
        }
    }
    if (powers_.size() >= kNoPowers) return kNoPowers;
    powers_.emplace_back(base);
    return static_cast<std::uint16_t>(powers_.size() - 1);
}

// Computes the steps of a segment whose operands are known at preparation: numbers of the
// text, results of steps computed before, and the running value in slot 0 when it is
// known. Each result goes into its left slot's constant, as the evaluation would write it
// there; a slot written by a step that is left to the evaluation is unknown from then on.
void CompiledFormula::foldSteps(Slots& plan, const std::optional<StoredReal>& running,
                                Folding& folding) {
    std::vector<unsigned char> known(plan.constants.size(), 1);
    for (const VariableSlot& variable : plan.variables) known[variable.slot] = 0;
    known[0] = 0;
    if (running) {
        try {
            plan.constants[0] = runningSlot(*running);
            plan.takesRunning = false;
            known[0] = 1;
        } catch (const EvaluationError&) {
        }
    }
    std::vector<Step> kept;
    for (Step step : plan.steps) {
        const StoredReal a = plan.constants[step.left].value;
        const StoredReal b = plan.constants[step.right].value;
        if (known[step.left] && known[step.right]) {
            const std::optional<StoredReal> r = folding.operation(step.op, a, b);
            if (r) {
                plan.constants[step.left] = writtenBack(*r);
                continue;
            }
        } else if (known[step.left] && step.op == '^') {
            step.powers = powersOf(a);
        } else if (known[step.right] && step.op == '^') {
            step.remembered = longExponent(b);
        }
        known[step.left] = 0;
        kept.push_back(step);
    }
    plan.steps = std::move(kept);
}

// Rewrites the instructions so that what is known at preparation is computed here, once.
// The running value of each level of brackets is followed as known (a value) or not; a
// term's running value in front of it is only saved at evaluation when it is not known, and
// only once a part inside the term needs the evaluation.
void CompiledFormula::foldConstants(Program& program, Folding& folding) {
    struct Level {
        std::optional<StoredReal> saved;  // the running value in front of the term, if known
        bool pushed = false;              // saved by the evaluation
    };
    std::vector<Instruction> out;
    std::vector<Level> levels;
    std::optional<StoredReal> running = StoredReal();

    // Before an instruction of the evaluation that writes the running value: an unknown
    // running value in front of a term, which so far only the running value holds, is
    // saved first; a known running value is loaded when the instruction reads it.
    const auto needEvaluation = [&](bool readsRunning) {
        for (Level& level : levels) {
            if (!level.saved && !level.pushed) {
                out.push_back(instructionOf(Kind::Push));
                level.pushed = true;
            }
        }
        if (readsRunning && running) out.push_back(constantInstruction(Kind::Load, 0, *running));
        running.reset();
    };

    for (const Instruction& in : program.instructions) {
        switch (in.kind) {
            case Kind::Enter:
                levels.push_back({running, false});
                running = StoredReal();
                break;
            case Kind::Segment: {
                Segment& segment = program.segments[static_cast<std::size_t>(in.segment)];
                if (!segment.onSlots) {
                    needEvaluation(true);
                    out.push_back(in);
                    break;
                }
                foldSteps(segment.plan, running, folding);
                if (running && !segment.plan.takesRunning && segment.plan.steps.empty() &&
                    segment.plan.variables.empty() && !segment.plan.failsAfterSteps) {
                    QuietContext q;
                    try {
                        running = evaluateOnSlots(segment.plan, StoredReal(), q.context);
                        break;
                    } catch (const EvaluationError&) {
                    }
                }
                needEvaluation(segment.plan.takesRunning);
                out.push_back(in);
                break;
            }
            case Kind::LeaveBracket:
            case Kind::LeaveFunction: {
                const bool function = in.kind == Kind::LeaveFunction;
                // The term's value, when known: its inner value through the function.
                std::optional<StoredReal> value = running;
                if (value && function) {
                    value = knownFunction(in.code, *value);
                    // Not foldable: the inner value goes to the evaluation, which applies
                    // the function as for an unknown one.
                    if (!value) needEvaluation(true);
                }
                const Level level = levels.back();
                levels.pop_back();
                if (value && !level.saved && level.pushed) {
                    // Not met: something inside needed the evaluation, which leaves the
                    // inner value unknown. Handled all the same: the term's value is loaded
                    // and folded into the saved one.
                    out.push_back(constantInstruction(Kind::Load, 0, *value));
                    out.push_back(instructionOf(Kind::LeaveBracket, in.op));
                    running.reset();
                    break;
                }
                if (value && level.saved) {
                    running = folding.operation(in.op, *level.saved, *value);
                    if (running) break;
                    // A box or a failure: shown at every evaluation.
                    running = level.saved;
                    needEvaluation(true);
                    out.push_back(constantInstruction(Kind::CombineRight, in.op, *value));
                } else if (value) {
                    // Nothing inside the term needed the evaluation, so the unknown running
                    // value in front of it is still the running value.
                    Instruction combine = constantInstruction(Kind::CombineRight, in.op, *value);
                    combine.remembered = in.op == '^' && longExponent(*value);
                    out.push_back(combine);
                } else if (level.saved) {
                    if (function) out.push_back(instructionOf(Kind::Function, 0, in.code));
                    Instruction combine = constantInstruction(Kind::CombineLeft, in.op, *level.saved);
                    if (in.op == '^') combine.powers = powersOf(*level.saved);
                    out.push_back(combine);
                } else {
                    out.push_back(in);  // saved by a Push inside the term
                }
                running.reset();
                break;
            }
            case Kind::Empty:
                needEvaluation(false);
                out.push_back(in);
                break;
            default:
                out.push_back(in);
                break;
        }
    }
    if (running) out.push_back(constantInstruction(Kind::Load, 0, *running));
    program.instructions = std::move(out);
}

StoredReal CompiledFormula::evaluate(StoredReal x, EvalContext& ctx) {
    if (!compiled_) return EvaluateFormula(coded_, x, ctx);
    // The variable is written with two decimals, with "-" exactly when it is negative.
    variableDigits_ = twoDecimalsMagnitude(x);
    const Program& program = programs_[x.isNegative() ? 1 : 0];
    StoredReal* const saved = saved_.data();
    std::size_t depth = 0;
    StoredReal running;
    for (const Instruction& instruction : program.instructions) {
        switch (instruction.kind) {
            case Instruction::Kind::Enter:
                saved[depth++] = running;
                running = StoredReal();
                break;
            case Instruction::Kind::Segment: {
                const Segment& segment =
                    program.segments[static_cast<std::size_t>(instruction.segment)];
                running = segment.onSlots ? evaluateOnSlots(segment.plan, running, ctx)
                                          : evaluateSegment(segment, running, ctx);
                break;
            }
            case Instruction::Kind::LeaveBracket:
                running = ApplyOperator(instruction.op, saved[--depth], running, ctx.reporter);
                break;
            case Instruction::Kind::LeaveFunction: {
                const StoredReal v = ApplyFunctionFast(instruction.code, running, ctx.frame);
                running = ApplyOperator(instruction.op, saved[--depth], v, ctx.reporter);
                break;
            }
            case Instruction::Kind::Empty:
                throw EvaluationError(EvaluationFailure::Empty);
            case Instruction::Kind::Push:
                saved[depth++] = running;
                break;
            case Instruction::Kind::Load:
                running = instruction.value;
                break;
            case Instruction::Kind::Function:
                running = ApplyFunctionFast(instruction.code, running, ctx.frame);
                break;
            case Instruction::Kind::CombineRight:
                running = instruction.remembered
                              ? remembered_.raiseTo(running, instruction.value)
                              : ApplyOperator(instruction.op, running, instruction.value,
                                              ctx.reporter);
                break;
            case Instruction::Kind::CombineLeft:
                running = instruction.powers != kNoPowers
                              ? powers_[instruction.powers].raiseTo(running)
                              : ApplyOperator(instruction.op, instruction.value, running,
                                              ctx.reporter);
                break;
        }
    }
    return running;
}

StoredReal CompiledFormula::evaluateSegment(const Segment& segment, StoredReal running,
                                            EvalContext& ctx) {
    // The running value written with five decimals in front of the segment.
    row_.clear();
    if (running.isNegative()) row_.push_back(operatorToken('-'));
    Token prefix;
    prefix.value = fiveDecimalsMagnitude(running);
    row_.push_back(prefix);
    for (const Token& t : segment.tokens) {
        row_.push_back(t);
        if (t.variable) row_.back().value = variableDigits_;
    }
    // Powers, products and quotients only come from the formula itself; a "-" or "+" can
    // also come from a value written back, so those two passes always run.
    if (segment.hasPower) reduce('^', ctx);
    if (segment.hasProduct) reduce('*', ctx);
    if (segment.hasQuotient) reduce('\\', ctx);
    reduce('-', ctx);
    reduce('+', ctx);

    // What is left is read as one number, possibly signed.
    std::size_t i = 0;
    bool negative = false;
    if (i < row_.size() && row_[i].op != 0) {
        if (!isSign(row_[i].op)) return StoredReal();
        negative = row_[i].op == '-';
        ++i;
    }
    if (i >= row_.size() || row_[i].op != 0) return StoredReal();
    if (row_[i].overflow) throw EvaluationError(EvaluationFailure::Overflow);
    return negative ? negated(row_[i].value) : row_[i].value;
}

StoredReal CompiledFormula::evaluateOnSlots(const Slots& slots, StoredReal running,
                                            EvalContext& ctx) {
    SlotValue* const v = slotValues_.data();
    // A plain loop: segments are short, and a call to memmove costs more than the copy.
    for (std::size_t k = 0; k < slots.constants.size(); ++k) v[k] = slots.constants[k];
    if (slots.takesRunning) v[0] = runningSlot(running);
    const SlotValue plus{variableDigits_, false};
    const SlotValue minus{variableDigits_.negated(), true};
    for (const VariableSlot& variable : slots.variables) {
        v[variable.slot] = variable.minus ? minus : plus;
    }
    for (const Step& step : slots.steps) {
        const StoredReal a = v[step.left].value;
        const StoredReal b = v[step.right].value;
        StoredReal r;
        if (step.op == '*') {
            r = StoredReal::product(a, b);
        } else if (step.powers != kNoPowers) {
            r = powers_[step.powers].raiseTo(b);
        } else if (step.remembered) {
            r = remembered_.raiseTo(a, b);
        } else {
            r = ApplyOperator(step.op, a, b, ctx.reporter);
        }
        v[step.left] = writtenBack(r);
    }
    if (slots.failsAfterSteps) throw EvaluationError(EvaluationFailure::Overflow);
    return foldTerms(slots).value;
}

// The reductions of "-" and then "+" on the terms t0 t1 ... tm that are left, each term
// with its sign in front. The rightmost "-" (never t0's) goes first: t(i-1) - |ti| is
// written back in place of both, and when that is negative its "-" is the next one, else
// the next is further left. Once no "-" is left every term after t0 is positive, and "+"
// folds them from the right, t0 last.
CompiledFormula::SlotValue CompiledFormula::foldTerms(const Slots& slots) {
    const SlotValue* const v = slotValues_.data();
    const std::size_t m = slots.terms.size() - 1;
    SlotValue current = v[slots.terms[m]];
    bool currentInTwoDecimals = slots.twoDecimals[slots.terms[m]];
    std::size_t positives = 0;
    SlotValue* const kept = positives_.data();
    // Terms kept for "+" are written in kept from the right; their two-decimal flags are
    // not needed but for the rightmost, since every sum of two is written back.
    bool rightmostKeptInTwoDecimals = false;
    for (std::size_t i = m; i >= 1; --i) {
        const SlotValue left = v[slots.terms[i - 1]];
        if (current.minus) {
            current = combineTerms('-', left, current, currentInTwoDecimals);
            currentInTwoDecimals = true;
        } else {
            if (positives == 0) rightmostKeptInTwoDecimals = currentInTwoDecimals;
            kept[positives++] = current;
            current = left;
            currentInTwoDecimals = slots.twoDecimals[slots.terms[i - 1]];
        }
    }
    if (positives == 0) return current;
    SlotValue sum = kept[0];
    bool sumInTwoDecimals = rightmostKeptInTwoDecimals;
    for (std::size_t k = 1; k < positives; ++k) {
        sum = combineTerms('+', kept[k], sum, sumInTwoDecimals);
        sumInTwoDecimals = true;
    }
    return combineTerms('+', current, sum, sumInTwoDecimals);
}

namespace {

// Reads the operand that the tokens [begin, end) stand for: an optional sign and a number.
StoredReal readOperand(const std::vector<Token>& row, std::size_t begin, std::size_t end) {
    bool negative = false;
    if (begin < end && row[begin].op != 0) {
        negative = row[begin].op == '-';
        ++begin;
    }
    if (begin >= end) return StoredReal();
    if (row[begin].overflow) throw EvaluationError(EvaluationFailure::Overflow);
    return negative ? negated(row[begin].value) : row[begin].value;
}

std::size_t lastOperator(const std::vector<Token>& row, char op) {
    for (std::size_t k = row.size(); k > 0; --k) {
        if (row[k - 1].op == op) return k - 1;
    }
    return row.size();
}

}  // namespace

void CompiledFormula::reduce(char op, EvalContext& ctx) {
    // Every occurrence of op, the rightmost first; an operator in the first place is a sign.
    std::size_t k = lastOperator(row_, op);
    while (k < row_.size() && k > 0) {
        // Left operand: the number before the operator and a sign in front of it.
        std::size_t begin = k;
        if (begin > 0 && row_[begin - 1].op == 0) --begin;
        if (begin > 0 && isSign(row_[begin - 1].op)) --begin;
        // Right operand: a sign right after the operator and the number after it.
        std::size_t end = k + 1;
        if (end < row_.size() && isSign(row_[end].op)) ++end;
        if (end < row_.size() && row_[end].op == 0) ++end;

        const StoredReal a = readOperand(row_, begin, k);
        const StoredReal b = readOperand(row_, k + 1, end);
        const StoredReal r = ApplyOperator(op, a, b, ctx.reporter);

        // The result written back with two decimals: its sign, then its digits.
        const Token sign = operatorToken(r.isNegative() ? '-' : '+');
        Token digits;
        digits.value = twoDecimalsMagnitude(r);
        const auto at = row_.begin() + static_cast<std::ptrdiff_t>(begin);
        if (end - begin >= 2) {
            at[0] = sign;
            at[1] = digits;
            row_.erase(at + 2, row_.begin() + static_cast<std::ptrdiff_t>(end));
        } else {
            at[0] = digits;  // an operator with neither operand: two tokens for one
            row_.insert(at, sign);
        }
        const std::size_t previous = k;
        k = lastOperator(row_, op);
        if (k < row_.size() && k >= previous) {
            throw EvaluationError(EvaluationFailure::InvalidOperation);
        }
    }
}

}  // namespace formula
