// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string_view>

#include "formula/notation.h"
#include "formula/reporter.h"

namespace formula {

// The longest corrected formula the checker accepts.
inline constexpr std::size_t kMaxFormulaLength = 252;

// Checks a corrected formula. coded receives the coded formula (always); every finding
// is one box through ReportFormulaError. Clears reporter.FormulaError first and returns
// it at the end: true when at least one finding was reported.
bool FindError(Text formula, Text& coded, ErrorReporter& reporter);

// The checker's message for a formula longer than kMaxFormulaLength (code page 1256),
// shown after "خطأ: ".
namespace msg {
std::string_view formulaTooLong();  // الصيغة أطول من 252 حرفاً
}  // namespace msg

}  // namespace formula
