// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

namespace toolkit {

// The value behind a numeric spin box, with the behaviour the program's handlers rely on:
// - a value set by the program or by an arrow is clamped into [minimum, maximum] when the
//   two differ;
// - setting the value it already holds signals nothing;
// - every real change runs onChange at once, before the setter returns;
// - lowering the maximum does not re-clamp the present value; it applies to the next change.
// The widget (toolkit/spin_box.h) only shows this model and forwards its arrows to it.
class SpinModel {
public:
    SpinModel(int minimum, int maximum, int step, int value);

    int value() const { return value_; }
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    int step() const { return step_; }

    void setValue(int v);
    void setMaximum(int m);
    void stepUp() { setValue(value_ + step_); }
    void stepDown() { setValue(value_ - step_); }

    // Run after every change of the value; also told to the widget so it repaints.
    std::function<void()> onChange;
    // Run after any change of value or limits, for the view; never for logic.
    std::function<void()> onDisplayChange;

private:
    int clamp(int v) const;

    int minimum_;
    int maximum_;
    int step_;
    int value_;
};

}  // namespace toolkit
