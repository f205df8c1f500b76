// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QString>
#include <string>

#include "formula/checker.h"
#include "formula/notation.h"
#include "formula/reporter.h"
#include "plotting/frame.h"
#include "plotting/surfaces.h"
#include "toolkit/canvas.h"

namespace test {

inline constexpr QRgb kBlue = 0xff0000ffu;
inline constexpr QRgb kYellow = 0xffffff00u;
inline constexpr QRgb kBlack = 0xff000000u;
inline constexpr QRgb kWhite = 0xffffffffu;

// A frame with its two surfaces, each the size of the area, cleared with the background
// colour as the draw command clears them (the brush keeps that colour).
struct Scene {
    Scene(int width, int height, int originX, int originY, int unitX, int unitY) {
        frame.AreaWidth = width;
        frame.AreaHeight = height;
        frame.OriginX = originX;
        frame.OriginY = originY;
        frame.UnitX = unitX;
        frame.UnitY = unitY;
        frame.EqualUnits = unitX == unitY;
        clear();
    }

    void clear() {
        windowImage = QImage(frame.AreaWidth, frame.AreaHeight, QImage::Format_RGB32);
        pictureImage = QImage(frame.AreaWidth, frame.AreaHeight, QImage::Format_RGB32);
        surfaces.both([&](toolkit::Canvas& c) {
            c.setBrushColor(frame.BackColor);
            c.fillRect(0, 0, frame.AreaWidth, frame.AreaHeight);
        });
    }

    // Whether (x, y) is one of the tracer's grid dots, one pixel left of a whole-unit point.
    bool isGridDot(int x, int y) const {
        return ((frame.OriginX - (x + 1)) % frame.UnitX) == 0 &&
               ((frame.OriginY - y) % frame.UnitY) == 0;
    }

    plotting::GraphFrame frame;
    QImage windowImage;
    QImage pictureImage;
    toolkit::Canvas windowCanvas{&windowImage};
    toolkit::Canvas pictureCanvas{&pictureImage};
    plotting::Surfaces surfaces{windowCanvas, pictureCanvas};
};

// A typed formula (UTF-8) as the draw command turns it into a coded one; empty when the
// checker refused it.
inline std::string codedFormula(const char* typedUtf8) {
    formula::Text text = formula::cp1256FromUtf8(typedUtf8);
    formula::correct(text);
    if (!text.empty() && text.back() == formula::ch::Tatweel) text.pop_back();
    formula::CollectingReporter reporter;
    formula::Text coded;
    if (formula::FindError(text, coded, reporter)) return {};
    return coded;
}

}  // namespace test
