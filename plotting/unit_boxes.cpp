// SPDX-License-Identifier: GPL-3.0-or-later

#include "plotting/unit_boxes.h"

#include <utility>

#include "plotting/frame_lines.h"

namespace plotting {

UnitBoxes::UnitBoxes(PaintedFrame& painted, toolkit::SpinModel& Countx, toolkit::SpinModel& CountY,
                     std::function<void(bool shown)> showCountY)
    : painted_(painted),
      frame_(painted.frame()),
      Countx_(Countx),
      CountY_(CountY),
      showCountY_(std::move(showCountY)) {}

void UnitBoxes::connect() {
    Countx_.onChange = [this] { unitXChanged(); };
    CountY_.onChange = [this] { unitYChanged(); };
}

int UnitBoxes::maximumFor(const GraphFrame& frame) {
    if (frame.AreaHeight < frame.AreaWidth) return frame.AreaHeight / 2 - 2;
    return frame.AreaWidth / 2 - 2;
}

// Both boxes get the same maximum; their present values are left as they are, so the new
// maximum only bounds the next change.
void UnitBoxes::setMaxima() {
    const int maximum = maximumFor(frame_);
    Countx_.setMaximum(maximum);
    CountY_.setMaximum(maximum);
}

void UnitBoxes::unitXChanged() {
    painted_.move([&] {
        setMaxima();
        frame_.UnitX = Countx_.value();
        if (frame_.EqualUnits) {
            CountY_.setValue(frame_.UnitX);  // its handler does nothing while the units are equal
            frame_.UnitY = frame_.UnitX;
        } else {
            frame_.UnitY = CountY_.value();
        }
    });
}

void UnitBoxes::unitYChanged() {
    if (frame_.EqualUnits) return;
    painted_.move([&] {
        setMaxima();
        frame_.UnitY = CountY_.value();
    });
}

void UnitBoxes::equalUnitsClicked(bool checked) {
    frame_.EqualUnits = checked;
    if (checked) {
        if (frame_.UnitY != frame_.UnitX) painted_.move([&] { frame_.UnitY = frame_.UnitX; });
        CountY_.setValue(Countx_.value());
        if (showCountY_) showCountY_(false);
    } else {
        CountY_.setValue(Countx_.value());
        if (showCountY_) showCountY_(true);
    }
}

}  // namespace plotting
