// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/form_layout.h"

#include <algorithm>

namespace window {

// Computes rectangles without touching a widget: layOutForm divides the client area, then
// anchorRight shifts a control within its strip and widenLeftTo makes room for its caption.
FormGeometry layOutForm(QSize client, PanelsShown shown) {
    const int w = client.width();
    const int h = client.height();
    const int stripsTop = h - Panel1Height - PanelUHeight - PanelBHeight;

    FormGeometry g;
    g.funcPanelB = QRect(0, stripsTop, w, PanelBHeight);
    g.funcPanelU = QRect(0, stripsTop + PanelBHeight, w, PanelUHeight);
    g.Panel1 = QRect(0, h - Panel1Height, w, Panel1Height);
    g.PanelR = QRect(w - PanelRWidth, 0, PanelRWidth, std::max(stripsTop, 0));

    // A hidden strip's height stays with the picture: for h = 606 it is 583 high with both hidden,
    // 519 with both shown.
    int pictureHeight = h - Panel1Height;
    if (shown.funcPanelB) pictureHeight -= PanelBHeight;
    if (shown.funcPanelU) pictureHeight -= PanelUHeight;
    const int pictureWidth = shown.PanelR ? w - PanelRWidth : w;
    g.picture = QRect(0, 0, std::max(pictureWidth, 0), std::max(pictureHeight, 0));
    return g;
}

QRect anchorRight(const QRect& design, int groupRight, int stripWidth) {
    return design.translated(stripWidth - StripMargin - groupRight, 0);
}

QRect widenLeftTo(const QRect& place, int neededWidth, int minLeft) {
    if (neededWidth <= place.width()) return place;
    QRect wider = place;
    // QRect::right() is left + width - 1, hence the + 1: left 100, width 50, needing 70 gives left
    // 80.
    wider.setLeft(place.right() + 1 - neededWidth);
    if (wider.left() < minLeft) wider.moveLeft(minLeft);
    return wider;
}

}  // namespace window
