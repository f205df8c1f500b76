#include "formula/stored_real.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "formula/errors.h"

namespace formula {

namespace {

static_assert(sizeof(long double) >= 10 && std::numeric_limits<long double>::digits == 64,
              "the engine's arithmetic needs x87 extended precision");

constexpr int kExtendedBias = 16383;
constexpr int kDoubleBias = 1023;

}  // namespace

StoredReal StoredReal::fromExtended(long double v) {
    // x87 extended: a 64-bit significand with an explicit leading bit, then 15 bits of
    // exponent and the sign. Rounding to 40 bits is adding half of the 24 dropped bits to
    // the significand and clearing them: an exact half goes up in magnitude, away from zero.
    std::uint64_t significand = 0;
    std::uint16_t signAndExponent = 0;
    std::memcpy(&significand, &v, 8);
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&v) + 8, 2);
    int exponent = signAndExponent & 0x7FFF;
    const bool negative = (signAndExponent & 0x8000) != 0;

    if (exponent == 0x7FFF) throw EvaluationError(EvaluationFailure::Overflow);  // inf, NaN
    // Below 2^-128 (zero and extended denormals included): plain +0.
    if (exponent < kExtendedBias - 128 || significand == 0) return StoredReal();
    // An unnormal (no leading bit) is an invalid operand to the x87, like a NaN.
    if ((significand >> 63) == 0) throw EvaluationError(EvaluationFailure::Overflow);

    std::uint64_t rounded = significand + (std::uint64_t{1} << 23);
    if (rounded < significand) {  // carried out of the top bit: the next power of two
        rounded = std::uint64_t{1} << 63;
        ++exponent;
    } else {
        rounded &= ~((std::uint64_t{1} << 24) - 1);
    }
    const int unbiased = exponent - kExtendedBias;
    if (unbiased > 126) throw EvaluationError(EvaluationFailure::Overflow);

    // Into a double: the same bits below the leading one, the exponent rebiased.
    const std::uint64_t fraction = (rounded << 1) >> 12;
    const std::uint64_t bits = (std::uint64_t{negative} << 63) |
                               (static_cast<std::uint64_t>(unbiased + kDoubleBias) << 52) |
                               fraction;
    return StoredReal(std::bit_cast<double>(bits));
}

}  // namespace formula
