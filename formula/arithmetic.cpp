#include "formula/arithmetic.h"

#include <cmath>

#include "formula/checker.h"
#include "formula/errors.h"
#include "formula/notation.h"

namespace formula {

namespace {

StoredReal store(long double v) {
    return StoredReal::fromExtended(v);
}

// What a zero divisor is replaced by: 0.0001 as stored, 9.99999999999889866e-5.
StoredReal zeroReplacement() {
    static const StoredReal value = store(0.0001L);
    return value;
}

// The square root of 2^31 - 1 as stored (the tests check it against the extended root).
constexpr double kPowerBound = 46340.950001060962677001953125;

constexpr long double kTrigLimit = 0x1p63L;  // sine, cosine and tangent give 0 from here on
constexpr long double kExpLimit = 50.0L;

}  // namespace

StoredReal SafeDivisor(StoredReal x) {
    return x.isZero() ? zeroReplacement() : x;
}

StoredReal RaiseToPower(std::int32_t n, StoredReal base) {
    StoredReal r = StoredReal::fromInt(1);
    if (n == 0) return r;
    // 64 bits, so that -(-2^31) does not wrap back to a negative bound.
    const std::int64_t steps = n > 0 ? std::int64_t{n} : -std::int64_t{n};
    // Stored reals and these counts are doubles, so the comparisons are exact in doubles.
    const double b = base.toDouble();
    if (!(std::fabs(b) < kPowerBound)) return r;  // no step is taken: 1, or 1 / 1
    // The first step multiplies 1 by the base, which stores the base itself.
    r = base;
    for (std::int64_t i = 2; i <= steps && static_cast<double>(i) < kPowerBound &&
                             std::fabs(r.toDouble()) < kPowerBound;
         ++i) {
        r = StoredReal::product(r, base);
    }
    if (n < 0) r = StoredReal::quotient(StoredReal::fromInt(1), SafeDivisor(r));
    return r;
}

StoredReal ApplyOperator(char op, StoredReal a, StoredReal b, ErrorReporter& reporter) {
    switch (op) {
        case '+':
            return StoredReal::sum(a, b);
        case '-':
            return StoredReal::difference(a, b);
        case '*':
            return StoredReal::product(a, b);
        case '\\':
            if (b.isZero()) {
                ReportFormulaError(reporter, msg::divisionByZero());
                return StoredReal::fromInt(300);
            }
            return StoredReal::quotient(a, b);
        case '^': {
            const long double exponent = std::trunc(b.extended());
            if (exponent < -2147483648.0L || exponent > 2147483647.0L) {
                throw EvaluationError(EvaluationFailure::InvalidOperation);
            }
            return RaiseToPower(static_cast<std::int32_t>(exponent), a);
        }
        default:
            // Only reachable from a text the checker would refuse.
            throw EvaluationError(EvaluationFailure::InvalidOperation);
    }
}

StoredReal ApplyFunction(char code, StoredReal x, const FrameRows& frame) {
    const long double v = x.extended();
    switch (code) {
        case ch::Abs:
            return store(std::fabs(v));
        case ch::Cos:
            return std::fabs(v) >= kTrigLimit ? StoredReal() : store(std::cos(v));
        case ch::Sin:
            return std::fabs(v) >= kTrigLimit ? StoredReal() : store(std::sin(v));
        case ch::Sqrt:
            return v > 0 ? store(std::sqrt(v)) : StoredReal();
        case ch::Tan:
            if (std::fabs(v) >= kTrigLimit) return StoredReal();
            return store(std::sin(v) / SafeDivisor(store(std::cos(v))).extended());
        case ch::Atan:
            return store(std::atan(v));
        case ch::Ln:
            if (v > 0) return store(std::log(v));
            if (v < 0) return StoredReal();
            return store(static_cast<long double>(static_cast<long long>(frame.OriginY) -
                                                  frame.AreaHeight));
        case ch::Exp:
            if (v >= kExpLimit) return store(std::exp(kExpLimit));
            if (v <= -kExpLimit) return store(std::exp(-kExpLimit));
            return store(std::exp(v));
        default:
            throw EvaluationError(EvaluationFailure::InvalidOperation);
    }
}

}  // namespace formula
