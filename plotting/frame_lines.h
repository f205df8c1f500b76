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

}  // namespace plotting
