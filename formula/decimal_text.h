#pragma once

#include <string>
#include <string_view>

#include "formula/stored_real.h"

namespace formula {

// The texts in which the reducer writes values back into a formula: plain positional
// notation (never an exponent), rounded half away from zero from the exact binary value,
// a "-" kept even when every digit rounds to 0.
// Two decimals, with a "+" in front of a value that has no "-": "+3.00", "-0.13".
void appendTwoDecimals(std::string& out, StoredReal v);
// Five decimals, no added "+": "0.14112", "-2.00000".
void appendFiveDecimals(std::string& out, StoredReal v);

// Reads an operand: an optional sign, digits, an optional point with digits, converted
// by correct rounding to extended precision and then stored. An empty text or a lone
// sign reads as 0; reading stops at the first character that cannot continue the number.
// Throws EvaluationError(Overflow) for a value beyond the stored range.
StoredReal readNumber(std::string_view text);

// Reads a value of the variable from the developer tools' decimal text, exactly as
// strtold reads it (so "1e39" is accepted), then stores it.
StoredReal readDecimal(std::string_view text);

}  // namespace formula
