// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <string>

#include "formula/standard.h"

namespace plotting {

// One curve that was drawn: everything needed to draw it again, at another size of the
// drawing area, without reading the edit line or checking the formula again.
struct Curve {
    std::string coded;  // the coded formula that passed the check (code page 1256)
    std::string typed;  // the formula as typed and corrected, as it is shown (code page 1256)
    QColor line;        // the colour it was drawn in
    bool mirror = false;       // drawn with its mirror image in the x axis ("نظير")
    bool integerPart = false;  // its whole-number part only ("صحيح")
    formula::Arithmetic arithmetic = formula::Arithmetic::Standard;
    int width = 1;        // its lines' width in pixels
    bool visible = true;  // a hidden curve stays in the list but is not drawn again
};

}  // namespace plotting
