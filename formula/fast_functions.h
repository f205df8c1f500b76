#pragma once

#include "formula/arithmetic.h"
#include "formula/stored_real.h"

namespace formula {

// ApplyFunction with the same results, faster for the sine, cosine and tangent.
//
// glibc's extended-precision sinl and cosl cost about ten times their double versions. The
// stored result only keeps 40 bits, so the double result decides it whenever every value
// near it (within a margin far wider than both functions' errors) rounds to the same
// stored real; only in the rare remaining cases is the extended function called. Checked
// against ApplyFunction on many arguments in the tests and in the engine's fuzz target.
StoredReal ApplyFunctionFast(char code, StoredReal x, const FrameRows& frame);

}  // namespace formula
