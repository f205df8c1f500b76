// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <exception>

namespace formula {

// The three ways an evaluation can end early. Everything else a formula can do
// wrong has a fixed value (a zero divisor gives 300, the logarithm of -1 gives 0, ...).
enum class EvaluationFailure {
    Overflow,          // a value beyond the stored-real range, or not a number at all
    InvalidOperation,  // a power exponent outside the signed 32-bit range
    Empty,             // an empty text to reduce: "", "()", a function with nothing after it
};

// Thrown by the arithmetic and the reducer; the curve tracer catches it for each column.
class EvaluationError : public std::exception {
public:
    explicit EvaluationError(EvaluationFailure failure) : failure_(failure) {}
    EvaluationFailure failure() const noexcept { return failure_; }
    const char* what() const noexcept override;

private:
    EvaluationFailure failure_;
};

}  // namespace formula
