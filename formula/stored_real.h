#pragma once

#include <compare>

namespace formula {

// The engine's number: a sign, an 8-bit exponent and a 40-bit significand
// (39 stored bits and a hidden 1), zero exact, magnitudes 2^-128 ... (2 - 2^-39) * 2^126.
//
// Arithmetic is done in x87 extended precision and every result is rounded to the
// nearest stored real when it is stored; that rounding lives here and nowhere else.
// Every stored real is exactly representable as a double, which is how it is held.
class StoredReal {
public:
    static constexpr long double kSmallest = 0x1p-128L;
    static constexpr long double kLargest = (2.0L - 0x1p-39L) * 0x1p126L;

    constexpr StoredReal() = default;

    // Rounds v to 40 significant bits, to nearest, an exact half away from zero.
    // |v| < 2^-128 gives 0 (never -0); NaN, an infinity or a rounded magnitude above
    // kLargest throws EvaluationError(Overflow).
    static StoredReal fromExtended(long double v);

    // Small whole numbers are stored exactly.
    static constexpr StoredReal fromInt(int v) { return StoredReal(static_cast<double>(v)); }

    constexpr long double extended() const { return value_; }
    constexpr double toDouble() const { return value_; }
    constexpr bool isZero() const { return value_ == 0.0; }
    constexpr bool isNegative() const { return value_ < 0.0; }

    friend constexpr bool operator==(StoredReal a, StoredReal b) = default;
    friend constexpr auto operator<=>(StoredReal a, StoredReal b) { return a.value_ <=> b.value_; }

private:
    constexpr explicit StoredReal(double v) : value_(v) {}
    double value_ = 0.0;
};

}  // namespace formula
