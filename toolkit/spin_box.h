// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractSpinBox>
#include <optional>

#include "toolkit/spin_model.h"

namespace toolkit {

// A numeric spin box whose value is a SpinModel. The text cannot be typed into: the value
// changes only through the arrows (buttons, keys, wheel) and through the model. Qt's
// QSpinBox is not used because it re-clamps its value when its maximum is lowered, which
// the unit boxes must not do.
class SpinBox : public QAbstractSpinBox {
    Q_OBJECT

public:
    // A box with a model of its own.
    SpinBox(int minimum, int maximum, int step, int value, QWidget* parent = nullptr);
    // A box showing a model that lives elsewhere and outlives the box's use of it.
    explicit SpinBox(SpinModel& model, QWidget* parent = nullptr);

    SpinModel& model() { return *model_; }
    const SpinModel& model() const { return *model_; }

    // One arrow press moves the value by one step; the model clamps it.
    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;

private:
    void bindModel();
    void showValue();

    std::optional<SpinModel> own_;
    SpinModel* model_;
};

}  // namespace toolkit
