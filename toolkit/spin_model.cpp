// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/spin_model.h"

namespace toolkit {

SpinModel::SpinModel(int minimum, int maximum, int step, int value)
    : minimum_(minimum), maximum_(maximum), step_(step), value_(value) {
    value_ = clamp(value);
}

int SpinModel::clamp(int v) const {
    // The minimum is tested first, so a maximum lowered below the minimum (a very small
    // drawing area) still never lets a value under the minimum through.
    if (minimum_ == maximum_) return v;
    if (v < minimum_) return minimum_;
    if (v > maximum_) return maximum_;
    return v;
}

void SpinModel::setValue(int v) {
    const int clamped = clamp(v);
    if (clamped == value_) return;
    value_ = clamped;
    if (onDisplayChange) onDisplayChange();
    if (onChange) onChange();
}

void SpinModel::setMaximum(int m) {
    if (m == maximum_) return;
    maximum_ = m;
    if (onDisplayChange) onDisplayChange();
}

}  // namespace toolkit
