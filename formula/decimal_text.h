// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cmath>
#include <cstdint>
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

namespace detail {

// Decimal forms in double arithmetic, for magnitudes below kShortDecimalLimit.
//
// Writing: the magnitude times 100 or 100000 is exact in a double (a 40-bit significand
// times the odd part 25 or 3125 of the scale needs at most 52 bits) and below 2^52, so
// adding 0.5 is exact and truncation rounds half up: the integer n of the written digits.
//
// Reading back divides n by the scale in extended precision and stores the quotient. A
// double quotient stores to the same value: n / 10^k (k = 2 or 5) below 2^35 lies at least
// 1/6250 of a stored unit away from every halfway point between stored reals (the odd 5^k
// in the denominator keeps it off them), and a correctly rounded double quotient is within
// 2^-14 of a stored unit of it, as the extended one is, so both round to the same side.
// For two decimals the distance is at least 1/50 of a stored unit, so n times the double
// nearest 0.01 (within 2^-12 of a unit after its two roundings) is close enough too, and
// a product is quicker than a quotient.
inline constexpr double kShortDecimalLimit = 0x1p35;

// The same for any magnitude, in extended precision.
StoredReal decimalsMagnitudeExtended(StoredReal v, long double scale);

inline std::uint64_t scaledDigits(double magnitude, double scale) {
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(magnitude * scale + 0.5));
}

template <int Decimals>
inline StoredReal decimalsMagnitude(StoredReal v) {
    constexpr double kScale = Decimals == 2 ? 100.0 : 100000.0;
    const double magnitude = std::fabs(v.toDouble());
    if (magnitude >= kShortDecimalLimit) return decimalsMagnitudeExtended(v, kScale);
    const auto n = static_cast<double>(static_cast<std::int64_t>(scaledDigits(magnitude, kScale)));
    if constexpr (Decimals == 2) {
        return StoredReal::fromDouble(n * 0.01);
    } else {
        return StoredReal::fromDouble(n / kScale);
    }
}

}  // namespace detail

// The magnitude of what writing v with two (five) decimals and reading the text back
// with readNumber gives; the sign the text would carry is v's own ("-0.00" included).
inline StoredReal twoDecimalsMagnitude(StoredReal v) {
    return detail::decimalsMagnitude<2>(v);
}

inline StoredReal fiveDecimalsMagnitude(StoredReal v) {
    return detail::decimalsMagnitude<5>(v);
}

}  // namespace formula
