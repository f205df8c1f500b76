// SPDX-License-Identifier: GPL-3.0-or-later

#include "formula/fast_functions.h"

#include <cmath>

#include "formula/notation.h"

namespace formula {

namespace {

constexpr double kTrigLimit = 0x1p63;
constexpr double kExpLimit = 50.0;  // the exponential is held at its values at -50 and 50

// The margin around the double result: 2^-48 of it, 16 times more than a double's own
// unit, and far beyond the sub-unit errors of glibc's double functions and of their
// extended versions. The margin is exact; the two ends are rounded to doubles, which moves
// them inwards by at most half a double unit.
constexpr double kRelativeMargin = 0x1p-48;

// The stored real that every value within the margin of `approx` rounds to, if they all
// round to the same one.
bool unambiguous(double approx, StoredReal& out) {
    const double margin = std::fabs(approx) * kRelativeMargin;
    const StoredReal low = StoredReal::fromDouble(approx - margin);
    const StoredReal high = StoredReal::fromDouble(approx + margin);
    if (low != high) return false;
    out = low;
    return true;
}

StoredReal storedSine(double x) {
    StoredReal r;
    if (unambiguous(std::sin(x), r)) return r;
    return StoredReal::fromExtended(std::sin(static_cast<long double>(x)));
}

StoredReal storedCosine(double x) {
    StoredReal r;
    if (unambiguous(std::cos(x), r)) return r;
    return StoredReal::fromExtended(std::cos(static_cast<long double>(x)));
}

}  // namespace

StoredReal ApplyFunctionFast(char code, StoredReal x, const FrameRows& frame) {
    // Every stored real is a double, so the double functions see the exact argument.
    const long double v = x.extended();
    const double d = x.toDouble();
    StoredReal r;
    switch (code) {
        case ch::Abs:
            return x.magnitude();
        case ch::Sqrt:
            // A square root is correctly rounded in both precisions, like a quotient.
            if (!(d > 0)) break;
            if (StoredReal::fromNearestDouble(std::sqrt(d), r)) return r;
            return StoredReal::fromExtended(std::sqrt(v));
        case ch::Ln:
            if (!(d > 0)) break;
            if (unambiguous(std::log(d), r)) return r;
            return StoredReal::fromExtended(std::log(v));
        case ch::Exp:
            if (!(std::fabs(d) < kExpLimit)) break;
            if (unambiguous(std::exp(d), r)) return r;
            return StoredReal::fromExtended(std::exp(v));
        case ch::Atan:
            if (unambiguous(std::atan(d), r)) return r;
            return StoredReal::fromExtended(std::atan(v));
        case ch::Sin:
            return std::fabs(d) >= kTrigLimit ? StoredReal() : storedSine(d);
        case ch::Cos:
            return std::fabs(d) >= kTrigLimit ? StoredReal() : storedCosine(d);
        case ch::Tan: {
            if (std::fabs(d) >= kTrigLimit) return StoredReal();
            // The sine enters at full precision, divided by the stored cosine; the double
            // quotient adds half a double unit to the sine's error, still far inside the margin.
            const StoredReal divisor = SafeDivisor(storedCosine(d));
            if (unambiguous(std::sin(d) / divisor.toDouble(), r)) return r;
            return StoredReal::fromExtended(std::sin(v) / divisor.extended());
        }
        default:
            break;
    }
    return ApplyFunction(code, x, frame);
}

}  // namespace formula
