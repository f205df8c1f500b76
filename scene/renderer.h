// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QRectF>
#include <cstddef>
#include <vector>

#include "scene/scene.h"

class QPainter;

namespace scene {

// The font of every text of the graph: the numbers, the legend.
inline constexpr char kFontFamily[] = "Amiri";

// The one painter of the graph, for the screen, the clipboard, saved pictures, exports and
// the printer. Everything is painted in the area's coordinates, (0, 0) to
// (AreaWidth, AreaHeight), on any QPainter, which may be scaled (a dense screen, a PDF page,
// a printer) or write vectors (SVG, PDF).

// Paints the whole scene, in this order: the background (the colour, then the opened
// picture), the grid lines, the axes, the axis numbers, the curves, the special points and
// the legend.
void paintScene(QPainter& painter, const Scene& scene);

// The layers painted over the first version's picture, which has its own background, frame
// and curves: the grid lines, the axis numbers, the special points and the legend.
void paintAnnotations(QPainter& painter, const Scene& scene);

// Paints the part of a curve between two x coordinates of the area, over what is there:
// a new curve revealed from left to right.
void paintCurvePart(QPainter& painter, const Scene& scene, std::size_t curve, double fromX,
                    double toX);

// A row of the legend, in the area's coordinates, and the curve it shows.
struct LegendRow {
    QRectF rect;
    std::size_t curve = 0;
};
// Where the legend shows each curve, a hidden one greyed so that it can be shown again
// (empty when the legend is off or no curve is visible). The same layout as painted.
std::vector<LegendRow> legendRows(const Scene& scene);

// The colour of the axes, ticks, grid and numbers on a background: dark grey on a light one,
// light grey on a dark one, never a curve's colour.
QColor inkOn(const QColor& background);

}  // namespace scene
