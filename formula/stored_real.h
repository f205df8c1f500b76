// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <bit>
#include <cmath>
#include <compare>
#include <cstdint>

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

    // The same rounding of a double: fromDouble(d) == fromExtended(d) for every double, but
    // without the x87 unit, for values that are already doubles.
    static StoredReal fromDouble(double v);

    // The stored value of an exact result x (a sum, difference, product, quotient or square
    // root of stored reals: never below 2^-256 unless 0, never above 2^255, and rounded
    // correctly by the extended arithmetic), as fromExtended stores
    // x's extended value, found from the double nearest x. False when that double does not
    // decide it: when it lies on a halfway point between stored reals (x may lie on either
    // side, and so may its extended value), or below 2^-127, where rounding to extended
    // precision first can take x below the range.
    static bool fromNearestDouble(double nearest, StoredReal& out);

    // a + b, a - b, a * b and a / b (b not 0) stored as fromExtended stores the extended
    // result, computed in doubles when that decides it.
    static StoredReal sum(StoredReal a, StoredReal b);
    static StoredReal difference(StoredReal a, StoredReal b);
    static StoredReal product(StoredReal a, StoredReal b);
    static StoredReal quotient(StoredReal a, StoredReal b);

    // Small whole numbers are stored exactly.
    static constexpr StoredReal fromInt(int v) { return StoredReal(static_cast<double>(v)); }

    constexpr long double extended() const { return value_; }
    constexpr double toDouble() const { return value_; }
    constexpr bool isZero() const { return value_ == 0.0; }
    constexpr bool isNegative() const { return value_ < 0.0; }

    // Exact: -v (0 for 0) and |v| are stored reals too.
    constexpr StoredReal negated() const { return isZero() ? *this : StoredReal(-value_); }
    constexpr StoredReal magnitude() const { return isNegative() ? StoredReal(-value_) : *this; }

    friend constexpr bool operator==(StoredReal a, StoredReal b) = default;
    friend constexpr auto operator<=>(StoredReal a, StoredReal b) { return a.value_ <=> b.value_; }

private:
    constexpr explicit StoredReal(double v) : value_(v) {}
    [[noreturn]] static void overflow();

    double value_ = 0.0;
};

// Inline, because it runs after every operation of every evaluation: the value stays in
// the x87 registers on its way in instead of going through memory as a call would need.
//
// The value is first rounded to a double (53 bits, to nearest even). Rounding that double
// to 40 bits gives the right answer unless the double sits exactly on a halfway point
// between two 40-bit values: there the remainder v - double says on which side of the
// halfway point v itself lies (above, below, or exactly on it, which rounds away from zero).
inline StoredReal StoredReal::fromExtended(long double v) {
    const long double magnitude = std::fabs(v);
    if (!(magnitude >= kSmallest)) {
        if (magnitude != magnitude) overflow();  // NaN
        return StoredReal();                     // below the range: plain +0
    }
    const double d = static_cast<double>(v);
    const long double remainder = v - static_cast<long double>(d);
    std::uint64_t bits = std::bit_cast<std::uint64_t>(d);
    const std::uint64_t sign = bits & (std::uint64_t{1} << 63);
    bits &= ~sign;
    constexpr std::uint64_t kDropped = (std::uint64_t{1} << 13) - 1;  // 52 - 39 bits
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 12;
    const std::uint64_t low = bits & kDropped;
    bool up = low > kHalf;
    if (low == kHalf) {
        const long double beyond = sign ? -remainder : remainder;  // toward larger magnitude
        up = beyond >= 0;
    }
    bits &= ~kDropped;
    if (up) bits += kDropped + 1;  // a carry into the exponent is the next power of two
    constexpr std::uint64_t kLargestBits = 0x47DFFFFFFFFFE000;  // (2 - 2^-39) * 2^126
    if (bits > kLargestBits) overflow();  // infinities included
    return StoredReal(std::bit_cast<double>(bits | sign));
}

// A double is its own exact value, so a halfway point is exactly halfway and rounds away
// from zero. NaN and the infinities have bits above kLargest's and overflow.
inline StoredReal StoredReal::fromDouble(double v) {
    std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
    const std::uint64_t sign = bits & (std::uint64_t{1} << 63);
    bits &= ~sign;
    constexpr std::uint64_t kSmallestBits = 0x37F0000000000000;  // 2^-128
    if (bits < kSmallestBits) return StoredReal();
    constexpr std::uint64_t kDropped = (std::uint64_t{1} << 13) - 1;
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 12;
    const bool up = (bits & kDropped) >= kHalf;
    bits &= ~kDropped;
    if (up) bits += kDropped + 1;
    constexpr std::uint64_t kLargestBits = 0x47DFFFFFFFFFE000;
    if (bits > kLargestBits) overflow();
    return StoredReal(std::bit_cast<double>(bits | sign));
}

// The double nearest x lies within half a double unit of x, and x's extended value within
// 2^-12 of a double unit of x. Unless that double is exactly halfway between two stored
// reals, it is at least a double unit from the halfway point, so x and its extended value
// lie on its side: the three round to the same stored real.
inline bool StoredReal::fromNearestDouble(double nearest, StoredReal& out) {
    std::uint64_t bits = std::bit_cast<std::uint64_t>(nearest);
    const std::uint64_t sign = bits & (std::uint64_t{1} << 63);
    bits &= ~sign;
    constexpr std::uint64_t kDropped = (std::uint64_t{1} << 13) - 1;
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 12;
    constexpr std::uint64_t kDecidingBits = 0x3800000000000000;  // 2^-127
    if (bits == 0) {
        out = StoredReal();
        return true;
    }
    if (bits < kDecidingBits || (bits & kDropped) == kHalf) return false;
    const bool up = (bits & kDropped) > kHalf;
    bits &= ~kDropped;
    if (up) bits += kDropped + 1;
    constexpr std::uint64_t kLargestBits = 0x47DFFFFFFFFFE000;
    if (bits > kLargestBits) overflow();
    out = StoredReal(std::bit_cast<double>(bits | sign));
    return true;
}

inline StoredReal StoredReal::sum(StoredReal a, StoredReal b) {
    StoredReal r;
    if (fromNearestDouble(a.value_ + b.value_, r)) return r;
    return fromExtended(a.extended() + b.extended());
}

inline StoredReal StoredReal::difference(StoredReal a, StoredReal b) {
    StoredReal r;
    if (fromNearestDouble(a.value_ - b.value_, r)) return r;
    return fromExtended(a.extended() - b.extended());
}

inline StoredReal StoredReal::product(StoredReal a, StoredReal b) {
    StoredReal r;
    if (fromNearestDouble(a.value_ * b.value_, r)) return r;
    return fromExtended(a.extended() * b.extended());
}

inline StoredReal StoredReal::quotient(StoredReal a, StoredReal b) {
    StoredReal r;
    if (fromNearestDouble(a.value_ / b.value_, r)) return r;
    return fromExtended(a.extended() / b.extended());
}

}  // namespace formula
