// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QImage>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "plotting/axis_labels.h"
#include "plotting/curve.h"
#include "plotting/curve_sampler.h"
#include "plotting/frame.h"
#include "plotting/special_points.h"

namespace scene {

class TextBlock;
class TextBlocks;

// What the picture shows besides the background and the curves; the menu "خيارات" sets them
// and a lesson keeps them.
struct SceneOptions {
    bool axisNumbers = true;
    bool gridLines = true;
    bool legend = true;
    bool specialPoints = true;
    plotting::Digits digits = plotting::Digits::European;
    // For photocopies: a white background, black axes, numbers and legend, and every curve
    // black, told apart by its dash pattern.
    bool blackOnWhite = false;

    friend bool operator==(const SceneOptions&, const SceneOptions&) = default;
};

// How lines are stroked. Thick antialiased lines cost several times thin ones: while the
// view moves they are stroked plainly, and smoothly again once it rests.
enum class Quality { Smooth, Fast };

// Everything a picture of the graph is painted from.
struct Scene {
    // The area, the origin, the units, and the background colour (BackColor).
    plotting::GraphFrame frame;
    // The curves in the order they were drawn; hidden ones are not painted.
    std::vector<plotting::Curve> curves;
    // One per curve, sampled at `frame`; a curve with none (hidden) is not painted.
    std::vector<std::shared_ptr<const plotting::SampledCurve>> paths;
    // A picture the pupil opened, under everything, from the top left at one pixel a unit.
    std::optional<QImage> background;
    SceneOptions options;
    // The curve the pupil chose in the legend (or the last drawn): its special points are
    // marked, and on the screen its legend row is highlighted.
    std::optional<std::size_t> chosenCurve;
    bool highlightChosen = false;
    std::vector<plotting::SpecialPoint> specialPoints;
    Quality quality = Quality::Smooth;
    // Texts shaped for earlier pictures, kept by whoever paints the scene again and again
    // (the screen); none: each text is shaped for this picture.
    std::shared_ptr<TextBlocks> texts;
};

// A text of the scene in the graph's font, from its kept texts when it has them.
std::shared_ptr<const TextBlock> textBlockOf(const Scene& scene, const QString& text, int pixelSize,
                                             Qt::LayoutDirection direction);

// Samples every visible curve of the scene at its frame (for pictures that are made once:
// exports, the command line), `density` device pixels an area pixel.
void sampleCurves(Scene& scene, double density = 1.0);

}  // namespace scene
