// SPDX-License-Identifier: GPL-3.0-or-later

#include "plotting/frame_lines.h"

namespace plotting {

void MyLine(const Surfaces& surfaces, int X1, int Y1, int X2, int Y2) {
    surfaces.both([&](toolkit::Canvas& c) { c.moveTo(X1, Y1); });
    surfaces.both([&](toolkit::Canvas& c) { c.lineTo(X2, Y2); });
}

void DrawLines(const GraphFrame& frame, const Surfaces& surfaces) {
    const int OX = frame.OriginX, OY = frame.OriginY;
    const int UX = frame.UnitX, UY = frame.UnitY;
    const int AW = frame.AreaWidth, AH = frame.AreaHeight;

    surfaces.both([](toolkit::Canvas& c) { c.setPenMode(toolkit::PenMode::NotXor); });
    surfaces.both([&](toolkit::Canvas& c) { c.setPenColor(frame.LineColor); });

    MyLine(surfaces, 1, OY, AW - 1, OY);  // x axis
    MyLine(surfaces, OX, AH - 1, OX, 1);  // y axis
    surfaces.both([&](toolkit::Canvas& c) {
        c.polyline({{OX, 1}, {OX + 3, 4}, {OX - 3, 4}, {OX, 1}});
    });
    surfaces.both([&](toolkit::Canvas& c) {
        c.polyline({{AW - 1, OY}, {AW - 5, OY + 3}, {AW - 5, OY - 3}, {AW - 1, OY}});
    });

    // One tick a unit away on each side of each axis, 7 pixels long.
    MyLine(surfaces, OX + UX, OY - 3, OX + UX, OY + 4);
    MyLine(surfaces, OX - UX, OY - 3, OX - UX, OY + 4);
    MyLine(surfaces, OX - 3, OY - UY, OX + 4, OY - UY);
    MyLine(surfaces, OX - 3, OY + UY, OX + 4, OY + UY);

    // The origin marker is 7 x 7 on the window canvas and 5 x 5 in the picture.
    surfaces.window().roundRect(OX - 3, OY - 3, OX + 4, OY + 4, 1, 1);
    surfaces.picture().roundRect(OX - 2, OY - 2, OX + 3, OY + 3, 1, 1);

    surfaces.both([](toolkit::Canvas& c) { c.setPenMode(toolkit::PenMode::Copy); });
}

}  // namespace plotting
