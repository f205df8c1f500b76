// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

#include "plotting/frame.h"
#include "plotting/frame_lines.h"
#include "toolkit/spin_model.h"

namespace plotting {

// The cursor the main window shows over the drawing area; the window maps it to its
// toolkit's cursors.
enum class FrameCursor {
    Arrow,           // the default
    Cross,           // over the origin
    SizeHorizontal,  // over an x-axis unit tick: a left-right double arrow
    SizeVertical,    // over a y-axis unit tick: an up-down double arrow
};

// The part of the frame a press at a point would take hold of.
enum class FrameZone { None, Origin, UnitX, UnitY };

// The zone holding (X, Y): each zone is the 9 x 9 square of points within 4 pixels of a
// centre, the origin's, then the two x ticks', then the two y ticks'. Where they overlap
// (units of 8 pixels or less) the first in that order wins.
FrameZone zoneAt(const GraphFrame& frame, int X, int Y);
FrameCursor cursorFor(FrameZone zone);

// The drags in progress; a press sets at most one, a release clears them all.
struct DragFlags {
    bool DragOrigin = false;
    bool DragUnitX = false;
    bool DragUnitY = false;
};

// Moving the origin and stretching the units with the mouse on the drawing area. Only the
// frame follows the mouse: it is moved on the surfaces (PaintedFrame::move), and since its
// lines invert pixels, curves and dots already drawn stay as they are. The unit lengths are set
// through the boxes Countx and CountY, whose change handlers (UnitBoxes) repaint the frame.
//
// The handlers take drawing-area pixels; which button was pressed and the modifier keys do
// not matter. The drawing session owns the frame, the boxes and this object, and passes the
// drawing area's mouse events to the three handlers.
class FrameMouse {
public:
    FrameMouse(PaintedFrame& painted, toolkit::SpinModel& Countx,
               toolkit::SpinModel& CountY, std::function<void(FrameCursor)> setCursor);

    // While busy() is true (a trace is running and handling input between its columns),
    // presses start no drag and moves carry on no drag and show the default arrow: the
    // trace keeps the frame it started with. Releases still end every drag. The window
    // passes [&] { return tracer.running(); }.
    void setBusy(std::function<bool()> busy) { busy_ = std::move(busy); }

    // Starts the drag of the zone holding the point, if any; a drag already started stays.
    void pressed(int X, int Y);
    // Sets the cursor by the zone under the point (as the frame was before this move), then
    // carries on the drag in progress.
    void moved(int X, int Y);
    // Ends every drag and shows the default arrow.
    void released();

    const DragFlags& flags() const { return flags_; }

private:
    void moveOrigin(int X, int Y);

    PaintedFrame& painted_;
    GraphFrame& frame_;
    toolkit::SpinModel& Countx_;
    toolkit::SpinModel& CountY_;
    std::function<void(FrameCursor)> setCursor_;
    std::function<bool()> busy_;
    DragFlags flags_;
};

}  // namespace plotting
