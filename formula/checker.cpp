// SPDX-License-Identifier: GPL-3.0-or-later

#include "formula/checker.h"

#include <string>

namespace formula {

namespace {

// Every message, converted once from this file's UTF-8 into code page 1256.
struct Messages {
    std::string empty = cp1256FromUtf8("الصيغة فارغة");
    std::string tooLong = cp1256FromUtf8("الصيغة أطول من 252 حرفاً");
    std::string strangeCharBefore = cp1256FromUtf8("في الصيغة يوجد ");
    std::string strangeCharAfter = cp1256FromUtf8("ـ ");
    std::string space = cp1256FromUtf8("فراغ");
    std::string invisibleChar = cp1256FromUtf8("حرف غير مرئي ");
    std::string twoOperators = cp1256FromUtf8("يوجد عمليتان");
    std::string openAfter = cp1256FromUtf8("في الأقواس والعملية السابقة لها");
    std::string closeWithoutOperator = cp1256FromUtf8("قوس مغلق دون عملية بعده");
    std::string closeAfterOperator = cp1256FromUtf8("قوس مغلق مسبوق بعملية");
    std::string missingBracket[6] = {
        cp1256FromUtf8("يوجد \")\" مفقود"), cp1256FromUtf8("يوجد \"]\" مفقود"),
        cp1256FromUtf8("يوجد \"}\" مفقود"), cp1256FromUtf8("يوجد \"(\" مفقود"),
        cp1256FromUtf8("يوجد \"[\" مفقود"), cp1256FromUtf8("يوجد \"{\" مفقود"),
    };
    std::string noBracketAfterFunction = cp1256FromUtf8("لا يوجد قوس بعد اسم الدالة");
    std::string noOperatorBeforeFunction = cp1256FromUtf8("لا توجد عملية قبل اسم الدالة");
    std::string noOperatorBesideVariable = cp1256FromUtf8("لا توجد عملية بجانب س");
    std::string badNumber = cp1256FromUtf8("عدد غير صحيح");
    std::string noNumberBeforeOperator = cp1256FromUtf8("لا يوجد عدد قبل العملية");
    std::string noNumberAfterOperator = cp1256FromUtf8("لا يوجد عدد بعد العملية");
    std::string emptyBrackets = cp1256FromUtf8("لا يوجد شيء بين القوسين");
};

const Messages& messages() {
    static const Messages m;
    return m;
}

bool isDigitOrPoint(char c) {
    return DigitChars.contains(c) || c == '.';
}

// The message for a character outside the language. A character that cannot be seen would
// leave only a gap in the box, so it is named in words: a space or a no-break space as a
// space; a control character, a joiner or a direction mark as an invisible character with
// its code (U+0009 for a tab). Any other character is shown as itself.
std::string strangeCharacterMessage(char c) {
    const Messages& m = messages();
    std::string message = m.strangeCharBefore;
    const char32_t u = cp1256CodePoint(c);
    if (u == U' ' || u == 0x00A0) {
        message += m.space;
    } else if (u <= 0x1F || u == 0x7F || (u >= 0x200C && u <= 0x200F)) {
        static constexpr char kHexDigits[] = "0123456789ABCDEF";
        message += m.invisibleChar;
        message += "(U+";
        for (int shift = 12; shift >= 0; shift -= 4) {
            message.push_back(kHexDigits[(u >> shift) & 0xF]);
        }
        message += ")";
    } else {
        message.push_back(c);
        message += m.strangeCharAfter;
    }
    return message;
}

// Every character must belong to the language; the first that does not ends the check.
bool findStrangeCharacter(const Text& coded, ErrorReporter& reporter) {
    for (const char c : coded) {
        if (AllowedChars.contains(c)) continue;
        ReportFormulaError(reporter, strangeCharacterMessage(c));
        return true;
    }
    return false;
}

// Two operators side by side, every such pair.
void findOperatorPairs(const Text& coded, ErrorReporter& reporter) {
    for (std::size_t j = 0; j + 1 < coded.size(); ++j) {
        if (OperatorChars.contains(coded[j]) && OperatorChars.contains(coded[j + 1])) {
            ReportFormulaError(reporter, messages().twoOperators);
        }
    }
}

// What may stand before an opening bracket and around a closing one.
void findBracketNeighbours(const Text& coded, ErrorReporter& reporter) {
    const std::size_t n = coded.size();
    for (std::size_t j = 0; j < n; ++j) {
        const char c = coded[j];
        if (OpenBracketChars.contains(c) && j != 0) {
            const char prev = coded[j - 1];
            if (!OpenBracketChars.contains(prev) && !OperatorChars.contains(prev) &&
                !FunctionCodeChars.contains(prev)) {
                ReportFormulaError(reporter, messages().openAfter);
            }
        }
        if (CloseBracketChars.contains(c) && j != n - 1) {
            const char next = coded[j + 1];
            if (!OperatorChars.contains(next) && !CloseBracketChars.contains(next)) {
                ReportFormulaError(reporter, messages().closeWithoutOperator);
            }
        }
        if (CloseBracketChars.contains(c) && j != 0 && OperatorChars.contains(coded[j - 1])) {
            ReportFormulaError(reporter, messages().closeAfterOperator);
        }
    }
}

// Each kind of bracket balanced on its own: an excess of closing brackets at every
// character while it lasts, an excess of opening ones once at the end.
void findUnbalancedBrackets(const Text& coded, ErrorReporter& reporter) {
    static constexpr char kOpen[3] = {'(', '[', '{'};
    static constexpr char kClose[3] = {')', ']', '}'};
    int opened[3] = {0, 0, 0};
    int closed[3] = {0, 0, 0};
    const auto& missing = messages().missingBracket;
    for (const char c : coded) {
        for (int k = 0; k < 3; ++k) {
            if (c == kOpen[k]) ++opened[k];
            if (c == kClose[k]) ++closed[k];
        }
        for (int k = 0; k < 3; ++k) {
            if (closed[k] > opened[k]) ReportFormulaError(reporter, missing[k]);
        }
    }
    for (int k = 0; k < 3; ++k) {
        if (closed[k] < opened[k]) ReportFormulaError(reporter, missing[3 + k]);
    }
}

// Formulas that are well bracketed but could not be evaluated soundly.
void findIllFormedTerms(const Text& coded, ErrorReporter& reporter) {
    const std::size_t n = coded.size();
    const auto& m = messages();
    for (std::size_t j = 0; j < n; ++j) {
        const char c = coded[j];
        const bool first = j == 0;
        const bool last = j + 1 == n;
        const char prev = first ? '\0' : coded[j - 1];
        const char next = last ? '\0' : coded[j + 1];
        // A function name must be followed by its bracket ...
        if (FunctionCodeChars.contains(c) && (last || !OpenBracketChars.contains(next))) {
            ReportFormulaError(reporter, m.noBracketAfterFunction);
        }
        // ... and preceded by an operator or an opening bracket (2جا(س)).
        if (FunctionCodeChars.contains(c) && !first && !OperatorChars.contains(prev) &&
            !OpenBracketChars.contains(prev)) {
            ReportFormulaError(reporter, m.noOperatorBeforeFunction);
        }
        // The variable written against a number or another variable (2س, سس).
        if (!last && ((c == ch::Variable && (isDigitOrPoint(next) || next == ch::Variable)) ||
                      (next == ch::Variable && isDigitOrPoint(c)))) {
            ReportFormulaError(reporter, m.noOperatorBesideVariable);
        }
        // A number with two points, or only points.
        if (isDigitOrPoint(c) && (first || !isDigitOrPoint(prev))) {
            int points = 0;
            bool digit = false;
            for (std::size_t k = j; k < n && isDigitOrPoint(coded[k]); ++k) {
                if (coded[k] == '.') ++points;
                else digit = true;
            }
            if (points > 1 || !digit) ReportFormulaError(reporter, m.badNumber);
        }
        // An operator that needs a left operand, with none.
        if ((c == '*' || c == '\\' || c == '^') && (first || OpenBracketChars.contains(prev))) {
            ReportFormulaError(reporter, m.noNumberBeforeOperator);
        }
    }
}

// Operands that are missing altogether: an empty pair of brackets (جتا()), and an operator
// at the very end (س+), which would otherwise read as if nothing followed it.
void findMissingOperands(const Text& coded, ErrorReporter& reporter) {
    const std::size_t n = coded.size();
    for (std::size_t j = 0; j < n; ++j) {
        if (j + 1 < n && OpenBracketChars.contains(coded[j]) &&
            CloseBracketChars.contains(coded[j + 1])) {
            ReportFormulaError(reporter, messages().emptyBrackets);
        }
        if (j + 1 == n && OperatorChars.contains(coded[j])) {
            ReportFormulaError(reporter, messages().noNumberAfterOperator);
        }
    }
}

}  // namespace

namespace msg {
std::string_view formulaTooLong() {
    return messages().tooLong;
}
}  // namespace msg

bool FindError(Text formula, Text& coded, ErrorReporter& reporter) {
    reporter.FormulaError = false;
    coded = formula;
    EncodeFunctionNames(coded);
    // An empty or too long formula, or the first character outside the language, is the one
    // finding; otherwise each check below reports every finding of its own, in this order.
    if (formula.empty()) {
        ReportFormulaError(reporter, messages().empty);
    } else if (formula.size() > kMaxFormulaLength) {
        ReportFormulaError(reporter, messages().tooLong);
    } else if (!findStrangeCharacter(coded, reporter)) {
        findOperatorPairs(coded, reporter);
        findBracketNeighbours(coded, reporter);
        findUnbalancedBrackets(coded, reporter);
        findIllFormedTerms(coded, reporter);
        findMissingOperands(coded, reporter);
    }
    return reporter.FormulaError;
}

}  // namespace formula
