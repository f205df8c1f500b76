#include "formula/fast_functions.h"

#include <cmath>

#include "formula/notation.h"

namespace formula {

namespace {

constexpr long double kTrigLimit = 0x1p63L;

// The margin around the double result: 2^-48 of it, 16 times more than a double's own
// unit, and far beyond the sub-unit errors of glibc's sin and cos and of sinl and cosl.
constexpr long double kRelativeMargin = 0x1p-48L;

// The stored real that every value within the margin of `approx` rounds to, if they all
// round to the same one.
bool unambiguous(long double approx, StoredReal& out) {
    const long double margin = std::fabs(approx) * kRelativeMargin;
    const StoredReal low = StoredReal::fromExtended(approx - margin);
    const StoredReal high = StoredReal::fromExtended(approx + margin);
    if (low != high) return false;
    out = low;
    return true;
}

StoredReal storedSine(long double x) {
    StoredReal r;
    if (unambiguous(std::sin(static_cast<double>(x)), r)) return r;
    return StoredReal::fromExtended(std::sin(x));
}

StoredReal storedCosine(long double x) {
    StoredReal r;
    if (unambiguous(std::cos(static_cast<double>(x)), r)) return r;
    return StoredReal::fromExtended(std::cos(x));
}

}  // namespace

StoredReal ApplyFunctionFast(char code, StoredReal x, const FrameRows& frame) {
    // Every stored real is a double, so the double functions see the exact argument.
    const long double v = x.extended();
    switch (code) {
        case ch::Sin:
            return std::fabs(v) >= kTrigLimit ? StoredReal() : storedSine(v);
        case ch::Cos:
            return std::fabs(v) >= kTrigLimit ? StoredReal() : storedCosine(v);
        case ch::Tan: {
            if (std::fabs(v) >= kTrigLimit) return StoredReal();
            // The sine enters at full precision, divided by the stored cosine.
            const long double divisor = SafeDivisor(storedCosine(v)).extended();
            StoredReal r;
            if (unambiguous(static_cast<long double>(std::sin(static_cast<double>(v))) / divisor, r)) {
                return r;
            }
            return StoredReal::fromExtended(std::sin(v) / divisor);
        }
        default:
            return ApplyFunction(code, x, frame);
    }
}

}  // namespace formula
