// SPDX-License-Identifier: GPL-3.0-or-later

// Choosing the curve and background colours in the colour grid.
#include <QLabel>
#include <algorithm>

#include "toolkit/color_grid.h"
#include "window/funcform_drawing.h"

namespace window {

namespace {

constexpr int kLastCell = toolkit::ColorGrid::kColumns * toolkit::ColorGrid::kRows - 1;

}  // namespace

void TFuncForm::ColorMClick() {
    // A settings file may have given the grid an index without a cell; the colours are
    // always taken from cells.
    funcColorBtn->setForegroundIndex(std::clamp(funcColorBtn->ForegroundIndex(), 0, kLastCell));
    funcColorBtn->setBackgroundIndex(std::clamp(funcColorBtn->BackgroundIndex(), 0, kLastCell));
    funcColorBtn->show();
    funcColorBtn->raise();
    // The hint keeps its place and width; where its font wraps the caption into more lines
    // than its height holds, it grows downwards, so that no line is cut off.
    colorst->resize(colorst->width(),
                    std::max(colorst->height(), colorst->heightForWidth(colorst->width())));
    colorst->show();
    colorst->raise();
}

void TFuncForm::funcColorBtnChange() {
    // Closed, the grid only keeps its marks (the settings file sets them at start-up).
    if (funcColorBtn->isHidden()) return;
    session_->chooseColors(toolkit::ColorGrid::cellColor(funcColorBtn->ForegroundIndex()),
                           toolkit::ColorGrid::cellColor(funcColorBtn->BackgroundIndex()));
}

}  // namespace window
