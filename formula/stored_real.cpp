// SPDX-License-Identifier: GPL-3.0-or-later

#include "formula/stored_real.h"

#include <limits>

#include "formula/errors.h"

namespace formula {

// Checks at compile time the number formats StoredReal's inline rounding relies on, and throws its
// overflow error.
static_assert(std::numeric_limits<long double>::digits == 64,
              "the engine's arithmetic needs x87 extended precision");
// The rounding functions repeat this pattern as a literal, so kLargest cannot change alone.
static_assert(std::bit_cast<std::uint64_t>(static_cast<double>(StoredReal::kLargest)) ==
              0x47DFFFFFFFFFE000);
static_assert(std::bit_cast<std::uint64_t>(static_cast<double>(StoredReal::kSmallest)) ==
              0x37F0000000000000);
// Nonzero magnitudes below this make fromNearestDouble return false, so sum and the others
// recompute in extended precision.
static_assert(std::bit_cast<std::uint64_t>(0x1p-127) == 0x3800000000000000);

void StoredReal::overflow() {
    throw EvaluationError(EvaluationFailure::Overflow);
}

}  // namespace formula
