// SPDX-License-Identifier: GPL-3.0-or-later

// formula-probe: the formula engine's console, for developers and for checking.
//
//   formula-probe [--arithmetic=standard|legacy] [--origin-y N] [--area-height N]
//
// Reads UTF-8 lines "X<TAB>FORMULA" from standard input and, for each, does to FORMULA what
// the draw command does (correct, drop one trailing tatweel, check) and, when the check
// reported nothing, evaluates the coded formula at X. Writes one JSON line per input line:
//   {"coded":"...","check":[...],"value":"...","error":null,"boxes":[...]}
//
// Standard arithmetic (the default): X is read as a double, correctly rounded; "value" is the
// double with 17 significant digits ("0" for zero), "error" is null or "undefined", and
// "boxes" is always empty. Legacy arithmetic: X is read as a stored real, the value is the
// text reduction's, "error" names how an evaluation failed (overflow, invalid-operation,
// empty) and "boxes" holds the division-by-zero boxes. --origin-y and --area-height set the
// frame rows the legacy logarithm of 0 reads (defaults 240 and 480).

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "formula/checker.h"
#include "formula/decimal_text.h"
#include "formula/errors.h"
#include "formula/notation.h"
#include "formula/reducer.h"
#include "formula/standard.h"
#include "toolkit/codepage.h"

namespace {

void appendJsonString(std::string& out, const std::string& utf8) {
    out.push_back('"');
    for (const char c : utf8) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
                    out += buffer;
                } else {
                    out.push_back(c);
                }
        }
    }
    out.push_back('"');
}

void appendJsonList(std::string& out, const std::vector<std::string>& items) {
    out.push_back('[');
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out.push_back(',');
        appendJsonString(out, items[i]);
    }
    out.push_back(']');
}

const char* failureName(formula::EvaluationFailure f) {
    switch (f) {
        case formula::EvaluationFailure::Overflow: return "overflow";
        case formula::EvaluationFailure::InvalidOperation: return "invalid-operation";
        case formula::EvaluationFailure::Empty: return "empty";
    }
    return "invalid-operation";
}

std::string quotedNumber(double v) {
    if (v == 0.0) return "\"0\"";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "\"%.17g\"", v);
    return buffer;
}

// The legacy evaluation: value or failure, and the boxes of a zero divisor.
void evaluateLegacy(const std::string& xText, const std::string& coded,
                    const formula::FrameRows& frame, std::string& value, std::string& error,
                    formula::CollectingReporter& boxes) {
    try {
        const formula::StoredReal x = formula::readDecimal(xText);
        formula::EvalContext ctx{boxes, frame};
        const formula::StoredReal v = formula::EvaluateFormula(coded, x, ctx);
        value = v.isZero() ? "\"0\"" : quotedNumber(v.toDouble());
    } catch (const formula::EvaluationError& e) {
        error = std::string("\"") + failureName(e.failure()) + "\"";
    }
}

// The standard evaluation. An X that is no number has no value either.
void evaluateStandard(const std::string& xText, const std::string& coded, std::string& value,
                      std::string& error) {
    const char* first = xText.data();
    const char* last = first + xText.size();
    if (first != last && *first == '+') ++first;
    double x = 0.0;
    const auto [end, ec] = std::from_chars(first, last, x);
    const formula::standard::Value v =
        end == last && ec == std::errc() ? formula::standard::Program(coded).evaluate(x)
                                         : formula::standard::Value{0.0, formula::standard::Undefined::Domain};
    if (v.defined()) {
        value = quotedNumber(v.value);
    } else {
        error = "\"undefined\"";
    }
}

std::string probeLine(const std::string& line, formula::Arithmetic arithmetic,
                      const formula::FrameRows& frame) {
    const std::size_t tab = line.find('\t');
    const std::string xText = line.substr(0, tab);
    const std::string typed = tab == std::string::npos ? std::string() : line.substr(tab + 1);

    toolkit::CodePageBoundary boundary;
    formula::Text corrected = boundary.encode(QString::fromUtf8(typed));
    formula::correct(corrected);
    if (!corrected.empty() && corrected.back() == formula::ch::Tatweel) corrected.pop_back();

    formula::CollectingReporter checkReporter;
    formula::Text coded;
    formula::FindError(corrected, coded, checkReporter);

    std::string value = "null";
    std::string error = "null";
    formula::CollectingReporter evalReporter;
    if (!checkReporter.FormulaError) {
        if (arithmetic == formula::Arithmetic::Legacy) {
            evaluateLegacy(xText, coded, frame, value, error, evalReporter);
        } else {
            evaluateStandard(xText, coded, value, error);
        }
    }

    const auto utf8 = [&](const std::string& bytes) {
        return boundary.decode(bytes).toStdString();
    };
    std::vector<std::string> check;
    for (const auto& box : checkReporter.boxes) check.push_back(utf8(box));
    std::vector<std::string> boxes;
    for (const auto& box : evalReporter.boxes) boxes.push_back(utf8(box));

    std::string out = "{\"coded\":";
    appendJsonString(out, utf8(coded));
    out += ",\"check\":";
    appendJsonList(out, check);
    out += ",\"value\":" + value + ",\"error\":" + error + ",\"boxes\":";
    appendJsonList(out, boxes);
    out += "}";
    return out;
}

int usage() {
    std::cerr << "usage: formula-probe [--arithmetic=standard|legacy] [--origin-y N] "
                 "[--area-height N]\n";
    return 2;
}

bool parseInt(const char* text, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < -1000000 || v > 1000000) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    formula::FrameRows frame{240, 480};
    formula::Arithmetic arithmetic = formula::Arithmetic::Standard;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--arithmetic=standard") {
            arithmetic = formula::Arithmetic::Standard;
            continue;
        }
        if (arg == "--arithmetic=legacy") {
            arithmetic = formula::Arithmetic::Legacy;
            continue;
        }
        if (i + 1 >= argc) return usage();
        if (arg == "--origin-y") {
            if (!parseInt(argv[++i], frame.OriginY)) return usage();
        } else if (arg == "--area-height") {
            if (!parseInt(argv[++i], frame.AreaHeight)) return usage();
        } else {
            return usage();
        }
    }

    std::ios::sync_with_stdio(false);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::cout << probeLine(line, arithmetic, frame) << '\n';
    }
    std::cout.flush();
    return std::cout ? 0 : 1;
}
