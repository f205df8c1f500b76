// SPDX-License-Identifier: GPL-3.0-or-later

#include "plotting/frame_mouse.h"

#include <cstdlib>
#include <utility>

#include "plotting/frame_lines.h"

namespace plotting {

namespace {

constexpr int kZoneReach = 4;  // pixels from the centre, both ways, on both axes

bool inZone(int X, int Y, int centreX, int centreY) {
    return std::abs(X - centreX) <= kZoneReach && std::abs(Y - centreY) <= kZoneReach;
}

}  // namespace

FrameZone zoneAt(const GraphFrame& frame, int X, int Y) {
    const int OX = frame.OriginX, OY = frame.OriginY;
    const int UX = frame.UnitX, UY = frame.UnitY;
    if (inZone(X, Y, OX, OY)) return FrameZone::Origin;
    if (inZone(X, Y, OX + UX, OY) || inZone(X, Y, OX - UX, OY)) return FrameZone::UnitX;
    if (inZone(X, Y, OX, OY + UY) || inZone(X, Y, OX, OY - UY)) return FrameZone::UnitY;
    return FrameZone::None;
}

FrameCursor cursorFor(FrameZone zone) {
    switch (zone) {
        case FrameZone::Origin:
            return FrameCursor::Cross;
        case FrameZone::UnitX:
            return FrameCursor::SizeHorizontal;
        case FrameZone::UnitY:
            return FrameCursor::SizeVertical;
        case FrameZone::None:
            break;
    }
    return FrameCursor::Arrow;
}

FrameMouse::FrameMouse(PaintedFrame& painted, toolkit::SpinModel& Countx, toolkit::SpinModel& CountY,
                       std::function<void(FrameCursor)> setCursor)
    : painted_(painted),
      frame_(painted.frame()),
      Countx_(Countx),
      CountY_(CountY),
      setCursor_(std::move(setCursor)) {}

void FrameMouse::pressed(int X, int Y) {
    if (busy_ && busy_()) return;
    switch (zoneAt(frame_, X, Y)) {
        case FrameZone::Origin:
            flags_.DragOrigin = true;
            break;
        case FrameZone::UnitX:
            flags_.DragUnitX = true;
            break;
        case FrameZone::UnitY:
            flags_.DragUnitY = true;
            break;
        case FrameZone::None:
            break;
    }
}

void FrameMouse::moved(int X, int Y) {
    if (busy_ && busy_()) {
        // Nothing can be taken hold of now; a cross or double arrow would promise a drag.
        if (setCursor_) setCursor_(FrameCursor::Arrow);
        return;
    }
    if (setCursor_) setCursor_(cursorFor(zoneAt(frame_, X, Y)));

    if (flags_.DragOrigin) {
        moveOrigin(X, Y);
    } else if (flags_.DragUnitX) {
        // The distance from the origin, whichever tick was taken and on whichever side the
        // mouse now is; the box keeps it within its limits.
        Countx_.setValue(std::abs(frame_.OriginX - X));
    } else if (flags_.DragUnitY) {
        if (frame_.EqualUnits) {
            // Countx sets both units while they are equal; CountY is hidden then.
            Countx_.setValue(std::abs(frame_.OriginY - Y));
        } else {
            CountY_.setValue(std::abs(frame_.OriginY - Y));
        }
    }
}

void FrameMouse::released() {
    if (setCursor_) setCursor_(FrameCursor::Arrow);
    flags_ = DragFlags{};
}

// The origin jumps to the mouse point itself, kept within the drawing area.
void FrameMouse::moveOrigin(int X, int Y) {
    painted_.move([&] {
        frame_.OriginX = X;
        frame_.OriginY = Y;
        if (frame_.OriginY > frame_.AreaHeight) frame_.OriginY = frame_.AreaHeight;
        if (frame_.OriginY < 0) frame_.OriginY = 0;
        if (frame_.OriginX > frame_.AreaWidth) frame_.OriginX = frame_.AreaWidth;
        if (frame_.OriginX < 0) frame_.OriginX = 0;
    });
}

}  // namespace plotting
