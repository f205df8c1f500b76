// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/spin_box.h"

#include <QLineEdit>
#include <algorithm>
#include <climits>

namespace toolkit {

// Shows a SpinModel in a read-only line edit and turns arrow steps into setValue calls. The result
// returns through the model's onDisplayChange, which bindModel points at showValue, so stepBy
// leaves the text alone.
SpinBox::SpinBox(int minimum, int maximum, int step, int value, QWidget* parent)
    : QAbstractSpinBox(parent), own_(std::in_place, minimum, maximum, step, value), model_(&*own_) {
    bindModel();
}

SpinBox::SpinBox(SpinModel& model, QWidget* parent) : QAbstractSpinBox(parent), model_(&model) {
    bindModel();
}

void SpinBox::bindModel() {
    lineEdit()->setReadOnly(true);
    // A model holds one display callback, so binding another box to it replaces this one.
    model_->onDisplayChange = [this] { showValue(); };
    showValue();
}

void SpinBox::stepBy(int steps) {
    // Summed in 64 bits, then pinned to int: 2147483647 plus one step of 5 stays 2147483647
    // instead of overflowing.
    const long long target =
        static_cast<long long>(model_->value()) + static_cast<long long>(steps) * model_->step();
    model_->setValue(static_cast<int>(std::clamp<long long>(target, INT_MIN, INT_MAX)));
}

QAbstractSpinBox::StepEnabled SpinBox::stepEnabled() const {
    // With equal limits the model does not clamp at all, so both directions stay open.
    if (model_->minimum() == model_->maximum()) return StepUpEnabled | StepDownEnabled;
    // A value above a lowered maximum may still step: the model clamps it to the maximum.
    StepEnabled enabled = StepNone;
    if (model_->value() != model_->maximum()) enabled |= StepUpEnabled;
    if (model_->value() != model_->minimum()) enabled |= StepDownEnabled;
    return enabled;
}

void SpinBox::showValue() {
    lineEdit()->setText(QString::number(model_->value()));
    update();
}

}  // namespace toolkit
