// SPDX-License-Identifier: GPL-3.0-or-later

#include "formula/errors.h"

namespace formula {

// Turns the stored failure into a string literal, so the pointer outlives the exception and
// nothing is allocated.
const char* EvaluationError::what() const noexcept {
    switch (failure_) {
        case EvaluationFailure::Overflow:
            return "Floating point overflow";
        case EvaluationFailure::InvalidOperation:
            return "Invalid floating point operation";
        case EvaluationFailure::Empty:
            return "Empty text to evaluate";
    }
    // Reached only if failure_ holds none of the enumerators.
    return "Evaluation error";
}

}  // namespace formula
