// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "plotting/frame.h"
#include "plotting/surfaces.h"

namespace plotting {

// Moves the pen of both surfaces to (X1, Y1), then draws a line to (X2, Y2) on both,
// with each surface's present pen; the end point is not painted.
void MyLine(const Surfaces& surfaces, int X1, int Y1, int X2, int Y2);

// Paints the frame on both surfaces in the not-XOR pen mode: the axes, their arrow heads,
// one tick a unit away from the origin on each side of each axis, and the origin marker
// (filled with each surface's present brush). A second call with the same frame removes
// exactly what the first painted, so every change of the origin or a unit length is
// DrawLines, the change, DrawLines. Leaves both surfaces in the copy mode with the pen in
// LineColor.
void DrawLines(const GraphFrame& frame, const Surfaces& surfaces);

// The frame as it stands on the two surfaces. DrawLines inverts pixels, so whether the frame
// is on the surfaces is a matter of parity: every painting goes through toggle(), which
// keeps count. A change of the origin or a unit length goes through move(): the frame comes
// off if it is on, the change is made, and the frame is painted at its new place, so a
// change never leaves a stray copy behind (before the first clearing draw, say, when the
// title picture has no frame yet).
class PaintedFrame {
public:
    PaintedFrame(GraphFrame& frame, const Surfaces& surfaces, bool shown = false)
        : frame_(frame), surfaces_(surfaces), shown_(shown) {}

    GraphFrame& frame() const { return frame_; }
    const Surfaces& surfaces() const { return surfaces_; }
    bool shown() const { return shown_; }

    // Paints the frame once more: on if it was off, off if it was on.
    void toggle() {
        DrawLines(frame_, surfaces_);
        shown_ = !shown_;
    }
    void hide() {
        if (shown_) toggle();
    }
    void show() {
        if (!shown_) toggle();
    }
    // Says what the surfaces hold after something else painted them whole (a clearing, a new
    // picture).
    void assumeShown(bool shown) { shown_ = shown; }

    // Runs change() (which changes the frame) with the frame off, then shows it.
    template <typename Change>
    void move(Change&& change) {
        hide();
        change();
        show();
    }

private:
    GraphFrame& frame_;
    Surfaces surfaces_;
    bool shown_;
};

}  // namespace plotting
