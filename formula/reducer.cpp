// SPDX-License-Identifier: GPL-3.0-or-later

#include "formula/reducer.h"

#include "formula/decimal_text.h"
#include "formula/errors.h"

// The reduction works on text, with positions counted from 1 (the first character is at 1);
// each routine converts to 0-based indices where it touches the string.

namespace formula {

namespace {

bool isOperator(char c) {
    return OperatorChars.contains(c);
}

bool isSign(char c) {
    return c == '+' || c == '-';
}

[[noreturn]] void illFormed() {
    // Only reachable from a text the checker refuses; ends the evaluation instead of
    // looping or reading outside the text.
    throw EvaluationError(EvaluationFailure::InvalidOperation);
}

}  // namespace

std::size_t MatchBracket(std::string_view text, std::size_t start) {
    // Counts "(" and ")" from the bracket at start (not looked at) until they balance;
    // gives the last position when they never do.
    std::size_t open = 1;
    std::size_t close = 0;
    std::size_t i = start;
    while (close < open && i < text.size()) {
        ++i;
        if (text[i - 1] == '(') ++open;
        if (text[i - 1] == ')') ++close;
    }
    return i;
}

void SubstituteVariable(Text& text, StoredReal x) {
    // Writes x with two decimals in place of every "س", merging the sign in front of it
    // with the value's own sign.
    RemoveSpaces(text);
    Text value;
    appendTwoDecimals(value, x);  // always begins with "+" or "-"
    std::size_t p = 0;            // 0-based index of the letter
    while ((p = text.find(ch::Variable, p)) != Text::npos) {
        text.erase(p, 1);
        const char before = p > 0 ? text[p - 1] : '\0';
        if (before == '+') {
            text.replace(p - 1, 1, value);
        } else if (before == '-' && value[0] == '-') {
            text.replace(p - 1, 1, value);
            text[p - 1] = '+';
        } else if (before == '-') {
            text.insert(p, value, 1);
        } else {
            text.insert(p, value);
        }
        // The inserted digits hold no "س", so the search goes on from here; the leftmost
        // remaining letter is the same as when searching from the start.
        p = p > 0 ? p - 1 : 0;
    }
    RemoveSpaces(text);
}

void ReduceOperator(char op, Text& text, EvalContext& ctx) {
    // Reduces every occurrence of op, the rightmost first, writing each result back with
    // two decimals. A sign at position 1 is never taken for an operator.
    const auto lead = [&]() -> std::size_t { return !text.empty() && isOperator(text[0]) ? 1 : 0; };
    const auto lastOp = [&]() -> std::size_t {
        const std::size_t k = text.rfind(op);
        return k == Text::npos ? 0 : k + 1;
    };
    std::size_t Lead = lead();
    std::size_t K = lastOp();
    Text result;
    while (K > Lead) {
        // Left operand, with the sign in front of it.
        std::size_t J = K - 1;
        while (J > 0 && !isOperator(text[J - 1])) --J;
        if (J >= 1 && isSign(text[J - 1])) --J;
        // Right operand, with a sign directly after the operator.
        std::size_t M = K + 1;
        if (K + 1 <= text.size() && isSign(text[K])) ++M;
        while (M <= text.size() && !isOperator(text[M - 1])) ++M;

        const std::string_view left(text.data() + J, K - 1 - J);
        const std::string_view right(text.data() + K, M - 1 - K);
        const StoredReal a = readNumber(left);
        const StoredReal b = readNumber(right);
        const StoredReal r = ApplyOperator(op, a, b, ctx.reporter);
        result.clear();
        appendTwoDecimals(result, r);
        text.replace(J, M - 1 - J, result);

        const std::size_t previous = K;
        Lead = lead();
        K = lastOp();
        // With a left operand present the next op lies further left. Without one (an
        // operator right before op) nothing would ever change.
        if (K >= previous) illFormed();
    }
    RemoveSpaces(text);
}

StoredReal EvaluateSegment(Text text, EvalContext& ctx) {
    // A stretch without brackets: powers, products, quotients, differences, sums, each
    // completely and from right to left, then the one number that is left.
    for (const char op : {'^', '*', '\\', '-', '+'}) ReduceOperator(op, text, ctx);
    return readNumber(text);
}

StoredReal ReduceTerms(Text text, StoredReal x, EvalContext& ctx) {
    // Folds the bracket terms, function terms and plain segments of the text into a
    // running value, from left to right, each by the operator written in front of it.
    if (text.empty()) throw EvaluationError(EvaluationFailure::Empty);
    if (!isSign(text[0])) text.insert(text.begin(), '+');
    SubstituteVariable(text, x);

    StoredReal running;
    Text segment;
    while (!text.empty()) {
        const char c = text.size() >= 2 ? text[1] : '\0';
        if (c == '(') {
            const std::size_t e = MatchBracket(text, 2);
            const StoredReal v = ReduceTerms(e >= 3 ? text.substr(2, e - 3) : Text(), x, ctx);
            running = ApplyOperator(text[0], running, v, ctx.reporter);
            text.erase(0, e);
        } else if (c != '\0' && FunctionCodeChars.contains(c)) {
            const std::size_t e = MatchBracket(text, 3);
            StoredReal v = ReduceTerms(e >= 4 ? text.substr(3, e - 4) : Text(), x, ctx);
            v = ApplyFunction(c, v, ctx.frame);
            running = ApplyOperator(text[0], running, v, ctx.reporter);
            text.erase(0, e);
        } else {
            segment.clear();
            appendFiveDecimals(segment, running);
            const std::size_t p = text.find('(');
            if (p == Text::npos) {
                InsertAndRemoveSpaces(text, 1, segment);
                running = EvaluateSegment(std::move(text), ctx);
                text.clear();
            } else {
                // The segment stops before the operator in front of the bracket or
                // function term (1-based: P - 2, or P - 3 after a function code).
                const std::size_t P = p + 1;
                if (P < 3) illFormed();
                const std::size_t L = FunctionCodeChars.contains(text[P - 2]) ? P - 3 : P - 2;
                if (L < 1) illFormed();
                segment.append(text, 0, L);
                running = EvaluateSegment(segment, ctx);
                text.erase(0, L);
            }
        }
    }
    return running;
}

StoredReal EvaluateFormula(std::string_view coded, StoredReal x, EvalContext& ctx) {
    // Square and curly brackets are reduced like round ones.
    Text text(coded);
    for (char& c : text) {
        if (c == '[' || c == '{') c = '(';
        if (c == ']' || c == '}') c = ')';
    }
    return ReduceTerms(std::move(text), x, ctx);
}

}  // namespace formula
