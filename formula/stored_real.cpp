#include "formula/stored_real.h"

#include <cmath>

#include "formula/errors.h"

namespace formula {

StoredReal StoredReal::fromExtended(long double v) {
    if (!std::isfinite(v)) throw EvaluationError(EvaluationFailure::Overflow);
    const long double magnitude = std::fabs(v);
    if (magnitude < kSmallest) return StoredReal();  // below the range: plain +0

    // Scale the significand to [2^39, 2^40): rounding it to a whole number is then
    // rounding to 40 significant bits. roundl takes an exact half away from zero.
    int exponent = 0;
    const long double fraction = std::frexp(magnitude, &exponent);  // [0.5, 1)
    const long double rounded = std::round(std::ldexp(fraction, 40));
    const long double result = std::ldexp(rounded, exponent - 40);
    if (result > kLargest) throw EvaluationError(EvaluationFailure::Overflow);
    return StoredReal(static_cast<double>(v < 0 ? -result : result));
}

}  // namespace formula
