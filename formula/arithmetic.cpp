// SPDX-License-Identifier: GPL-3.0-or-later

#include "formula/arithmetic.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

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
// The last step count below the bound (which is not a whole number).
constexpr std::int64_t kLastStep = static_cast<std::int64_t>(kPowerBound);
static_assert(kLastStep < kPowerBound);

constexpr long double kTrigLimit = 0x1p63L;  // sine, cosine and tangent give 0 from here on
constexpr long double kExpLimit = 50.0L;

}  // namespace

namespace {

// Whether two products of a power are the same bits (a cycle of the rounded products).
bool same(StoredReal a, StoredReal b) {
    return std::bit_cast<std::uint64_t>(a.toDouble()) == std::bit_cast<std::uint64_t>(b.toDouble());
}

// The whole part of a power's exponent, which must lie in the 32-bit range.
std::int32_t powerExponent(StoredReal b) {
    const long double exponent = std::trunc(b.extended());
    if (exponent < -2147483648.0L || exponent > 2147483647.0L) {
        throw EvaluationError(EvaluationFailure::InvalidOperation);
    }
    return static_cast<std::int32_t>(exponent);
}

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
    // Each step depends only on the step before, so once a product repeats the one of one or
    // two steps before (a base of 1 or -1, a product that has sunk to 0 or settled), the
    // products go round that cycle to the end and the last one is known without taking the
    // remaining steps: a base of 1 or 0 to a large power would otherwise take 46340 steps.
    StoredReal before = r;    // the product one step before r
    StoredReal twoBack = r;   // two steps before r (meaningful from i = 3 on)
    for (std::int64_t i = 2; i <= steps && static_cast<double>(i) < kPowerBound &&
                             std::fabs(r.toDouble()) < kPowerBound;
         ++i) {
        twoBack = before;
        before = r;
        r = StoredReal::product(r, base);  // r is now the product of step i
        if (i >= 3 && (same(r, before) || same(r, twoBack))) {
            // Both values of the cycle passed the bound check, so only the step count ends
            // the loop: at the last step below the bound, or at the exponent.
            const std::int64_t last = std::min<std::int64_t>(steps, kLastStep);
            if (!same(r, before) && (last - i) % 2 != 0) r = before;
            break;
        }
    }
    if (n < 0) r = StoredReal::quotient(StoredReal::fromInt(1), SafeDivisor(r));
    return r;
}

StoredReal PowersOfBase::raise(std::int32_t n) {
    if (n == 0) return StoredReal::fromInt(1);
    if (!(std::fabs(base_.toDouble()) < kPowerBound)) return StoredReal::fromInt(1);
    const std::int64_t steps = n > 0 ? std::int64_t{n} : -std::int64_t{n};
    StoredReal r = product(std::min<std::int64_t>(steps, kLastStep));
    if (n < 0) r = StoredReal::quotient(StoredReal::fromInt(1), SafeDivisor(r));
    return r;
}

StoredReal PowersOfBase::product(std::int64_t steps) {
    if (products_.empty()) products_.push_back(base_);
    while (static_cast<std::int64_t>(products_.size()) < steps && end_ == End::Open) {
        const StoredReal r = products_.back();
        // RaiseToPower takes no step after a product at or beyond the bound.
        if (!(std::fabs(r.toDouble()) < kPowerBound)) {
            end_ = End::Bound;
            break;
        }
        const StoredReal next = StoredReal::product(r, base_);
        const std::size_t i = products_.size() + 1;  // next is the product of step i
        products_.push_back(next);
        if (i >= 3 && same(next, products_[i - 2])) end_ = End::Repeat;
        else if (i >= 3 && same(next, products_[i - 3])) end_ = End::Alternate;
    }
    const auto known = static_cast<std::int64_t>(products_.size());
    if (steps <= known) return products_[static_cast<std::size_t>(steps - 1)];
    // Past the last product kept: it stays (a bound or a repeat), or it alternates with the
    // one before it.
    if (end_ == End::Alternate && (steps - known) % 2 != 0) return products_[products_.size() - 2];
    return products_.back();
}

StoredReal PowersOfBase::raiseTo(StoredReal exponent) {
    return raise(powerExponent(exponent));
}

StoredReal RememberedPowers::raiseTo(StoredReal base, StoredReal exponent) {
    const std::int32_t n = powerExponent(exponent);
    const auto bits = std::bit_cast<std::uint64_t>(base.toDouble());
    const std::uint64_t mixed =
        (bits ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(n)) << 7)) *
        0x9E3779B97F4A7C15u;
    if (entries_.empty()) entries_.resize(kEntries);
    static_assert(kEntries == std::size_t{1} << 10);
    Entry& entry = entries_[static_cast<std::size_t>(mixed >> (64 - 10))];
    if (entry.used && entry.base == bits && entry.n == n) return entry.power;
    const StoredReal power = RaiseToPower(n, base);  // may fail: nothing is kept then
    entry = {bits, n, true, power};
    return power;
}

namespace msg {
std::string_view divisionByZero() {
    static const std::string message = cp1256FromUtf8("قسمة على الصفر");
    return message;
}
}  // namespace msg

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
        case '^':
            return RaiseToPower(powerExponent(b), a);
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
