// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QRect>
#include <QSize>
#include <climits>

namespace window {

// The client area of the main window: three strips along the bottom spanning the whole
// width (from top to bottom funcPanelB, funcPanelU, Panel1), the panel PanelR on the right
// above them, and the drawing area in the rest, at the top left.
inline constexpr int PanelRWidth = 185;
inline constexpr int PanelBHeight = 34;
inline constexpr int PanelUHeight = 30;
inline constexpr int Panel1Height = 23;

// Which of the panels that can be hidden are shown (all three are hidden on the about panel).
struct PanelsShown {
    bool PanelR = true;
    bool funcPanelB = true;
    bool funcPanelU = true;
};

struct FormGeometry {
    QRect PanelR;
    QRect funcPanelB;
    QRect funcPanelU;
    QRect Panel1;
    // funcimg1 and ArText: the drawing area, grown over the panels that are hidden.
    QRect picture;
};

// Where every panel goes in a client area of the given size. The panels get their places
// whether they are shown or not, so their sizes always describe the working layout.
FormGeometry layOutForm(QSize client, PanelsShown shown);

// The controls of a strip keep their order and spacing but hug the strip's right-hand edge,
// where a right-to-left reader starts: a control placed at `design` in a strip whose
// controls reach `groupRight` is moved so that the group ends StripMargin pixels from the
// right edge of a strip `stripWidth` wide.
inline constexpr int StripMargin = 20;
inline constexpr int PanelBGroupRight = 420;
inline constexpr int PanelUGroupRight = 585;
QRect anchorRight(const QRect& design, int groupRight, int stripWidth);

// A control whose caption needs more room than its place gives grows towards the left, so
// that its right edge, where the caption starts, stays where it is; should it then reach
// past minLeft, it moves right just far enough to start there.
QRect widenLeftTo(const QRect& place, int neededWidth, int minLeft = INT_MIN);

}  // namespace window
