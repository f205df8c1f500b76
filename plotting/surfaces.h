// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/canvas.h"

namespace plotting {

// The two surfaces everything is painted on, always together and always in this order:
// the window canvas (what the drawing area shows at once) and the picture canvas (the
// picture that is saved, opened and printed). The window owns the canvases and their images.
class Surfaces {
public:
    Surfaces(toolkit::Canvas& window, toolkit::Canvas& picture)
        : window_(&window), picture_(&picture) {}

    toolkit::Canvas& window() const { return *window_; }
    toolkit::Canvas& picture() const { return *picture_; }

    // Does the same to the window canvas, then to the picture canvas.
    template <typename Paint>
    void both(Paint&& paint) const {
        paint(*window_);
        paint(*picture_);
    }

private:
    toolkit::Canvas* window_;
    toolkit::Canvas* picture_;
};

}  // namespace plotting
