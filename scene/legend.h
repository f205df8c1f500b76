// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <cstddef>
#include <memory>
#include <vector>

#include "scene/scene.h"
#include "scene/text_block.h"

namespace scene {

// Where the legend's box, rows, samples and formulas go: one layout for painting and for
// the mouse, so that a click lands on the row that is shown.
struct LegendLayout {
    struct Row {
        std::size_t curve = 0;
        QRectF rect;
        QLineF sample;
        std::shared_ptr<const TextBlock> formula;
        QPointF formulaTopLeft;
    };
    QRectF box;
    std::vector<Row> rows;
};

// The legend of the scene: a row per curve, hidden ones included (greyed when painted), in a
// box in the top right corner. No rows when the legend is off or no curve is visible.
LegendLayout legendLayout(const Scene& scene);

}  // namespace scene
