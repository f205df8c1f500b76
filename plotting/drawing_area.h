// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

#include "plotting/frame.h"
#include "plotting/surfaces.h"

namespace plotting {

// The window canvas at a new size. What it already shows stays at the top left; pixels it
// did not have show the picture where the picture reaches and `background` beyond it, as a
// window repainting itself would show them. An empty size gives a null image.
QImage ResizedWindowImage(const QImage& current, QSize size, const QImage& picture,
                          const QColor& background);

// Enlarges the picture to at least width x height, keeping its pixels at the top left; the
// new pixels take `fill`. A picture that is large enough already is left alone, so the
// picture never shrinks.
void GrowPicture(QImage& picture, int width, int height, const QColor& fill);

// Clears the drawing area as the draw command does: removes the frame, grows the picture to
// the area's size when it is smaller, fills the area on both surfaces with BackColor (the
// brush stays in that colour) and paints the frame again.
void ClearArea(const GraphFrame& frame, const Surfaces& surfaces);

// The sample of the chosen colours at the top left of the drawing area, on both surfaces:
// a 100 x 100 square of BackColor and on it the upper half of the disc inscribed in
// (1, 1) .. (99, 99), outlined in LineColor and filled with BackColor. The pen and the brush
// keep these colours afterwards.
void PaintColorIndicator(const Surfaces& surfaces, const QColor& LineColor,
                         const QColor& BackColor);

}  // namespace plotting
