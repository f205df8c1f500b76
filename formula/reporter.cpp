// SPDX-License-Identifier: GPL-3.0-or-later

#include "formula/reporter.h"

#include "formula/notation.h"

namespace formula {

// Hands the reporter one prefixed message as its box text.
void ReportFormulaError(ErrorReporter& reporter, std::string_view message) {
    // Converted once, at the first call; message is appended unconverted, so it must already be
    // code page 1256.
    static const std::string prefix = cp1256FromUtf8("خطأ: ");
    std::string text = prefix;
    text.append(message);
    reporter.showErrorBox(text);
    reporter.FormulaError = true;
}

}  // namespace formula
