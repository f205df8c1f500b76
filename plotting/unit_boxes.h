// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

#include "plotting/frame.h"
#include "plotting/frame_lines.h"
#include "toolkit/spin_model.h"

namespace plotting {

// The x-unit box Countx and the y-unit box CountY: each sets one unit length of the frame
// and repaints the frame with it. With EqualUnits on, CountY is hidden and Countx sets
// both units; NormCheck ("نظامية س=ع") switches between the two states.
//
// The boxes are spin models the window shows; their owner owns the frame and its painting
// too. showCountY(true) must show and enable the CountY box, showCountY(false) hide it.
class UnitBoxes {
public:
    // Limits of both boxes when the program starts: 2 .. 240, step 5, value 40.
    static constexpr int kMinimum = 2;
    static constexpr int kInitialMaximum = 240;
    static constexpr int kStep = 5;
    static constexpr int kInitialValue = 40;

    UnitBoxes(PaintedFrame& painted, toolkit::SpinModel& Countx,
              toolkit::SpinModel& CountY, std::function<void(bool shown)> showCountY);

    // Makes every change of Countx run unitXChanged, and of CountY unitYChanged.
    void connect();

    // The largest unit length that fits half the drawing area's shorter side, less 2.
    static int maximumFor(const GraphFrame& frame);

    void unitXChanged();
    void unitYChanged();
    // NormCheck was clicked; checked is its new state.
    void equalUnitsClicked(bool checked);

private:
    void setMaxima();

    PaintedFrame& painted_;
    GraphFrame& frame_;
    toolkit::SpinModel& Countx_;
    toolkit::SpinModel& CountY_;
    std::function<void(bool)> showCountY_;
};

}  // namespace plotting
