// SPDX-License-Identifier: GPL-3.0-or-later

// The drawing session's lesson command: a whole prepared graph at once.
#include <algorithm>

#include "plotting/drawing_area.h"
#include "plotting/drawing_session.h"

namespace plotting {

void DrawingSession::openLesson(const GraphFrame& frame, const TraceOptions& options,
                                std::vector<Curve> curves, std::optional<QImage> background) {
    if (running_) return;
    // The boxes' handlers move the painted frame with each change; the redraw below paints
    // everything afresh anyway.
    unitBoxes_.equalUnitsClicked(frame.EqualUnits);
    Countx_.setMaximum(std::max(Countx_.maximum(), frame.UnitX));
    CountY_.setMaximum(std::max(CountY_.maximum(), frame.UnitY));
    Countx_.setValue(frame.UnitX);
    if (!frame.EqualUnits) CountY_.setValue(frame.UnitY);
    DelayTimer_.setValue(options.DrawSpeed);
    painted_.move([&] {
        frame_.OriginX = frame.OriginX;
        frame_.OriginY = frame.OriginY;
    });
    frame_.LineColor = frame.LineColor;
    frame_.BackColor = frame.BackColor;
    options_.ClearBeforeDraw = options.ClearBeforeDraw;
    options_.DrawCounterpart = options.DrawCounterpart;
    options_.IntegerPartOnly = options.IntegerPartOnly;
    options_.arithmetic = options.arithmetic;

    if (curves.size() > kMaximumCurves) curves.resize(kMaximumCurves);
    curves_ = std::move(curves);
    if (background) {
        QImage picture = *background;
        picture.setDevicePixelRatio(1);
        backgroundPicture_ = picture;
    } else {
        backgroundPicture_.reset();
    }
    backgroundColor_ = frame_.BackColor;
    started_ = true;
    sampled_.clear();
    chosenCurve_.reset();
    painted_.show();
    surfacesCurrent_ = false;
    curvesChanged();
}

}  // namespace plotting
