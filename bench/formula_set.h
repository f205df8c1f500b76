// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The formulas the engine is measured on, typed in Arabic and written in Latin notation for
// muparser, and the values of the variable they are evaluated at.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formula/checker.h"
#include "formula/notation.h"
#include "formula/reporter.h"

namespace bench {

struct FormulaPair {
    const char* arabic;  // typed, UTF-8
    const char* latin;   // the same for muparser
};

// A 60-character formula with four functions and nested brackets closes the set.
inline constexpr std::array<FormulaPair, 6> kFormulas{{
    {"س", "x"},
    {"جـا(س)", "sin(x)"},
    {"2*س^2+3*س-1", "2*x^2+3*x-1"},
    {"جـا(س)*جتا(س)+جـا(س)*جـا(س)", "sin(x)*cos(x)+sin(x)*sin(x)"},
    {"لـغ(|||(س)+1)\\(س^2+1)", "ln(abs(x)+1)/(x^2+1)"},
    {"جـا(2*س+1)*جتا(س\\3-(س-1)^2)+لـغ(جذر(س^2+(2*س-1)^2)+1)-3.75*س",
     "sin(2*x+1)*cos(x/3-(x-1)^2)+ln(sqrt(x^2+(2*x-1)^2)+1)-3.75*x"},
}};

// Values spread evenly over -24 .. 24 at the step of a trace at 40 pixels per unit, so that
// most of them, like most columns' values, are no short binary fractions.
inline constexpr int kValues = 1921;
inline double valueAt(std::int64_t i) {
    return -24.0 + 48.0 * static_cast<double>(i % kValues) / (kValues - 1);
}

// The kValues values in order, made once, so that a benchmark loop times the evaluation and
// a table look-up, nothing else. Every evaluator walks them in the same order.
inline const std::vector<double>& doubleValues() {
    static const std::vector<double> values = [] {
        std::vector<double> v;
        for (int i = 0; i < kValues; ++i) v.push_back(valueAt(i));
        return v;
    }();
    return values;
}

// A typed formula as the draw command codes it.
inline std::string coded(const char* arabic) {
    formula::Text text = formula::cp1256FromUtf8(arabic);
    formula::correct(text);
    formula::CollectingReporter reporter;
    formula::Text out;
    formula::FindError(text, out, reporter);
    return out;
}

}  // namespace bench
