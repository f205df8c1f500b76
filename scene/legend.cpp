// SPDX-License-Identifier: GPL-3.0-or-later

#include "scene/legend.h"

#include <algorithm>
#include <cmath>

#include "toolkit/codepage.h"
#include "toolkit/formula_display.h"

namespace scene {

namespace {

constexpr int kFontSize = 14;
constexpr double kRowHeight = 24.0;
constexpr double kMargin = 6.0;  // inside the box, around the rows
constexpr double kSampleWidth = 26.0;
constexpr double kGap = 8.0;     // between the formula and the sample
constexpr double kCorner = 6.0;  // from the area's top and right edges

}  // namespace

LegendLayout legendLayout(const Scene& scene) {
    LegendLayout layout;
    if (!scene.options.legend) return layout;
    if (std::none_of(scene.curves.begin(), scene.curves.end(),
                     [](const plotting::Curve& c) { return c.visible; }))
        return layout;

    double textWidth = 0.0;
    for (std::size_t i = 0; i < scene.curves.size(); ++i) {
        // Formulas read right to left, with each number in its own digit order.
        std::shared_ptr<const TextBlock> formula = textBlockOf(
            scene, toolkit::displayFormula(toolkit::fromCodePage(scene.curves[i].typed)), kFontSize,
            Qt::RightToLeft);
        // A mirrored bracket's ink may reach past the advance.
        const double right = std::max(formula->advance(), formula->inkRect().right());
        const double left = std::min(0.0, formula->inkRect().left());
        textWidth = std::max(textWidth, right - left);
        layout.rows.push_back({i, QRectF(), QLineF(), std::move(formula), QPointF()});
    }
    textWidth = std::ceil(textWidth);

    const double width = kMargin + textWidth + kGap + kSampleWidth + kMargin;
    const double height = kMargin + kRowHeight * double(layout.rows.size());
    // The top right corner: where a right-to-left reader starts.
    layout.box = QRectF(scene.frame.AreaWidth - kCorner - width, kCorner, width, height);
    for (std::size_t i = 0; i < layout.rows.size(); ++i) {
        LegendLayout::Row& row = layout.rows[i];
        row.rect =
            QRectF(layout.box.left() + 1, layout.box.top() + kMargin / 2 + double(i) * kRowHeight,
                   layout.box.width() - 2, kRowHeight);
        const double middle = row.rect.center().y();
        const double sampleRight = layout.box.right() - kMargin;
        row.sample = QLineF(sampleRight - kSampleWidth, middle, sampleRight, middle);
        const double textRight = sampleRight - kSampleWidth - kGap;
        const double right = std::max(row.formula->advance(), row.formula->inkRect().right());
        // The baseline a little under the middle: Arabic letters hang below it and brackets
        // reach above, so the ink of a row is about centred.
        const double baseline = middle + 0.3 * kFontSize;
        row.formulaTopLeft = QPointF(textRight - right, baseline - row.formula->ascent());
    }
    return layout;
}

}  // namespace scene
