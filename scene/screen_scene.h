// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "plotting/drawing_session.h"
#include "scene/renderer.h"
#include "scene/scene.h"

namespace scene {

// The scene of a drawing session: its frame, its curves with their lines at the frame, its
// background, the options, and the special points of the chosen curve. With `withPaths`
// false the lines are left out (for the layers painted over the first version's picture,
// which need none).
Scene sceneOf(const plotting::DrawingSession& session, const SceneOptions& options,
              bool withPaths = true);

// The picture the drawing area shows while the session shows a scene: an image of the view's
// size at the screen's pixel ratio, painted by the scene renderer afresh whenever the session
// says its scene changed, and painted on part by part while a new curve is revealed.
class ScreenScene {
public:
    explicit ScreenScene(plotting::DrawingSession& session);

    // The view's size in logical pixels, its device pixel ratio, and the colour of the part
    // of the view beyond the drawing area (under the panels).
    void setView(QSize size, double devicePixelRatio);
    QSize viewSize() const { return size_; }
    double devicePixelRatio() const { return ratio_; }

    void setOptions(const SceneOptions& options);
    const SceneOptions& options() const { return options_; }

    // The session's scene changed. `moving`: the view is being moved, and lines that cost
    // much to stroke antialiased (thick ones, or any on a dense screen) are stroked plainly
    // until settle().
    void changed(bool moving);
    // The view rests: a picture stroked plainly while it moved is painted smoothly again.
    // True when the image changed.
    bool settle();
    // Whether the last picture was stroked plainly and waits for settle().
    bool unsettled() const { return fast_; }

    // The curve being revealed is shown up to `column`: the part since the column shown
    // last is painted on the image. Returns the rectangle of the view that changed.
    QRect revealed(int column);

    // The image, painted afresh first when the scene changed since it was painted.
    const QImage& image();
    // The same image as it was last painted.
    const QImage& lastImage() const { return image_; }

    // The scene as the screen shows it (the chosen curve's legend row highlighted), without
    // a curve that is being revealed.
    Scene screenScene() const;
    // The scene as a picture of it is shared (the clipboard, a saved picture, an export, the
    // printer): as on the screen, without the highlight.
    Scene pictureScene() const;

    // Where the legend shows each curve, in the area's coordinates.
    std::vector<LegendRow> legendRows() const;
    // The special points of the chosen curve at the present frame, worked out once for each
    // curve and frame.
    const std::vector<plotting::SpecialPoint>& specialPoints() const;

private:
    void paint();

    plotting::DrawingSession& session_;
    SceneOptions options_;
    QSize size_;
    double ratio_ = 1.0;
    QImage image_;
    bool dirty_ = true;
    bool moving_ = false;
    bool fast_ = false;
    // The last column of the revealed curve painted on the image.
    int revealedColumn_ = -1;

    // The special points last worked out, and what for.
    struct PointsKey {
        std::string coded;
        formula::Arithmetic arithmetic = formula::Arithmetic::Standard;
        int areaWidth = 0, areaHeight = 0, originX = 0, originY = 0, unitX = 0, unitY = 0;
        friend bool operator==(const PointsKey&, const PointsKey&) = default;
    };
    mutable std::optional<PointsKey> pointsKey_;
    // The texts of the pictures painted so far, shaped once.
    std::shared_ptr<TextBlocks> texts_;
    mutable std::vector<plotting::SpecialPoint> points_;
};

}  // namespace scene
