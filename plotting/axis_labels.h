// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPoint>
#include <QString>
#include <optional>
#include <vector>

#include "plotting/frame.h"

namespace plotting {

// How numbers are written on the graph: with the digits 0 1 2 or with ٠ ١ ٢.
enum class Digits { European, ArabicIndic };

// Labels on an axis are at least this many pixels apart.
inline constexpr int kMinimumLabelSpacing = 40;

// The step between labelled values for a unit of `unitPixels` pixels: the smallest of
// 1, 2 or 5 × 10^k units that puts labels at least `minimumSpacing` pixels apart.
double labelStep(int unitPixels, int minimumSpacing = kMinimumLabelSpacing);

// A number as the graph shows it, with `decimals` digits after the point (a minus sign and
// no "-0").
QString numberText(double value, int decimals, Digits digits);

// The decimals a label step needs: none for whole steps, one for 0.5 or 0.2, two for 0.05...
int decimalsForStep(double step);

// One label: the pixel along its axis (x for the x axis, y for the y axis) and its text.
struct AxisLabel {
    int pixel = 0;
    double value = 0.0;
    QString text;

    friend bool operator==(const AxisLabel&, const AxisLabel&) = default;
};

// The labels of each axis inside the drawing area, at every multiple of the label step
// except 0 (the origin is not labelled twice).
// Labels wider than the spacing (long numbers far from the origin) ask for a larger one.
std::vector<AxisLabel> xAxisLabels(const GraphFrame& frame, Digits digits,
                                   int minimumSpacing = kMinimumLabelSpacing);
std::vector<AxisLabel> yAxisLabels(const GraphFrame& frame, Digits digits,
                                   int minimumSpacing = kMinimumLabelSpacing);

// The point of the graph under a pixel of the drawing area.
double xAt(const GraphFrame& frame, int pixelX);
double yAt(const GraphFrame& frame, int pixelY);

// "س = …  ع = …" for the pixel, rounded to what one pixel can tell at these units; each
// number is a left-to-right isolate (U+2066 .. U+2069) inside the right-to-left text.
QString coordinatesText(const GraphFrame& frame, QPoint pixel, Digits digits);

// The same for a curve's point at x: its value y, or "غير معرّفة" where it has none.
QString pointText(const GraphFrame& frame, double x, std::optional<double> y, Digits digits);

}  // namespace plotting
