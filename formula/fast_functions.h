// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "formula/arithmetic.h"
#include "formula/stored_real.h"

namespace formula {

// ApplyFunction with the same results, faster.
//
// glibc's extended-precision sinl, cosl, logl, expl and atanl cost several times their
// double versions. The stored result only keeps 40 bits, so the double result decides it
// whenever every value near it (within a margin far wider than both functions' errors)
// rounds to the same stored real; only in the rare remaining cases is the extended
// function called. The square root is correctly rounded in both precisions and is decided
// as a quotient is (StoredReal::fromNearestDouble); the absolute value is exact. Checked
// against ApplyFunction on many arguments in the tests and in the engine's fuzz target.
StoredReal ApplyFunctionFast(char code, StoredReal x, const FrameRows& frame);

}  // namespace formula
