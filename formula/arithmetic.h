// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "formula/reporter.h"
#include "formula/stored_real.h"

namespace formula {

// The two integers of the graph frame that the logarithm of 0 needs: it gives
// OriginY - AreaHeight, the distance from the origin down to the area's lower edge, negated.
struct FrameRows {
    int OriginY = 240;
    int AreaHeight = 480;
};

// 0.0001 for a zero divisor, otherwise X.
StoredReal SafeDivisor(StoredReal x);

// Base to the power N by repeated multiplication, stopped once the partial product,
// the base or the step count reaches the square root of 2^31 - 1.
StoredReal RaiseToPower(std::int32_t n, StoredReal base);

// RaiseToPower(n, base) for one base and many exponents, as a power of a constant base to an
// exponent that changes with the variable needs: the partial products depend on the base
// alone, so each is computed once, when an exponent first reaches it, and kept. The stop
// rules are RaiseToPower's: the products end at the step count's bound, at the first
// product whose magnitude reaches it (every longer power gives that product), or where a
// product repeats the one of one or two steps before (the rest goes round that cycle).
class PowersOfBase {
public:
    explicit PowersOfBase(StoredReal base) : base_(base) {}

    StoredReal base() const { return base_; }

    // RaiseToPower(n, base).
    StoredReal raise(std::int32_t n);

    // ApplyOperator('^', base, exponent): the exponent's whole part, which must lie in the
    // 32-bit range (EvaluationError otherwise).
    StoredReal raiseTo(StoredReal exponent);

private:
    // The product of `steps` steps (1 ... the bound), as the rounded multiplication gives it.
    StoredReal product(std::int64_t steps);

    enum class End : unsigned char { Open, Bound, Repeat, Alternate };
    StoredReal base_;
    std::vector<StoredReal> products_;  // products_[i - 1]: the product of step i
    End end_ = End::Open;               // how the products end, once they do
};

// ApplyOperator('^', base, exponent) for bases that change with the variable and long
// exponents that do not, as RaiseToPower computes it, remembered by base and exponent: a
// base that comes back (a function of the variable rounded to two decimals takes few
// values) is raised once. A fixed number of results are kept, each in the place its base
// and exponent choose; a new one takes the place of the one there.
class RememberedPowers {
public:
    StoredReal raiseTo(StoredReal base, StoredReal exponent);

private:
    struct Entry {
        std::uint64_t base = 0;  // the base's bits
        std::int32_t n = 0;
        bool used = false;
        StoredReal power;
    };
    static constexpr std::size_t kEntries = 1024;
    std::vector<Entry> entries_;  // kEntries once one is kept
};

// A Op B for the operator codes + - * \ ^. A zero divisor reports "قسمة على الصفر"
// and gives 300. Throws EvaluationError for a result out of range, an exponent outside
// the 32-bit range, or a code that is not an operator.
StoredReal ApplyOperator(char op, StoredReal a, StoredReal b, ErrorReporter& reporter);

// The message ApplyOperator reports for a zero divisor (code page 1256), shown after "خطأ: ".
namespace msg {
std::string_view divisionByZero();  // قسمة على الصفر
}  // namespace msg

// The function of a function code applied to X. Throws EvaluationError for a code
// that is not a function code.
StoredReal ApplyFunction(char code, StoredReal x, const FrameRows& frame);

}  // namespace formula
