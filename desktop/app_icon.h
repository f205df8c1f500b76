// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>
#include <QImage>
#include <QString>
#include <vector>

namespace desktop {

// The application's id on the desktop: the name of its desktop entry, its AppStream
// component and its icon.
inline constexpr char ApplicationId[] = "org.zulvano.Plotter";

// The sizes of the icon's PNG renderings, as the hicolor theme folders name them.
const std::vector<int>& iconSizes();

// The program's icon: a yellow sine curve over two light axes with arrow heads and unit
// ticks, on a blue rounded square, the colours the plotter draws with. One description
// gives both forms, so that they cannot disagree:
// the scalable form as SVG text (a 256-unit square) ...
QString iconSvg();
// ... and a rendering of `size` pixels square, hinted for small sizes (no ticks below 48
// pixels, no arrow heads below 32, strokes never thinner than one or two pixels).
QImage paintIcon(int size);
// Every rendering of iconSizes(), for the window and its task bar button; each is painted
// the first time the icon is asked for something, not when it is made.
QIcon windowIcon();
// The same icon with every rendering painted now.
QIcon paintedWindowIcon();

}  // namespace desktop
