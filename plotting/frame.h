// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>

#include "formula/standard.h"

namespace plotting {

// The Cartesian frame every curve is traced on: the drawing area, the origin's pixel,
// the pixels per unit on each axis and the two colours. Pixel coordinates have x to the
// right, y downwards and (0, 0) at the top left of the drawing area.
struct GraphFrame {
    int AreaWidth = 640;
    int AreaHeight = 480;
    int OriginX = 320;
    int OriginY = 240;
    int UnitX = 40;
    int UnitY = 40;
    bool EqualUnits = true;                 // the y unit follows the x unit
    QColor LineColor = QColor(255, 255, 0); // frame, grid dots and curves
    QColor BackColor = QColor(0, 0, 255);   // what the draw command clears with
};

// The options the lower strips set for tracing.
struct TraceOptions {
    bool ClearBeforeDraw = true;    // "مسح"
    bool DrawCounterpart = false;   // "نظير"
    bool IntegerPartOnly = false;   // "صحيح"
    int DrawSpeed = 200;            // "السرعة", 0 (slowest) .. 200 (no pause)
    bool StopRequested = false;     // "وقف الرسم" was pressed
    // How formulas are worked out: ordinary mathematics, or the first version's arithmetic.
    formula::Arithmetic arithmetic = formula::Arithmetic::Standard;
    // "سمك الخط": the width of the curves' lines in pixels, 1 to 3; the frame and the grid
    // dots stay one pixel.
    int lineWidth = 1;
};

}  // namespace plotting
