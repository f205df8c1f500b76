// SPDX-License-Identifier: GPL-3.0-or-later

#include "scene/screen_scene.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

#include "scene/text_block.h"

namespace scene {

namespace {

// Thick lines and dense screens cost several times more to stroke antialiased.
bool costlyToSmooth(const Scene& scene, double ratio) {
    // A dense screen counts as costly even when each curve is thin.
    if (ratio > 1.0) return true;
    return std::any_of(scene.curves.begin(), scene.curves.end(),
                       [](const plotting::Curve& c) { return c.visible && c.width > 1; });
}

}  // namespace

Scene sceneOf(const plotting::DrawingSession& session, const SceneOptions& options,
              bool withPaths) {
    Scene scene;
    scene.frame = session.frame();
    // The scene's background is the colour the area was last cleared with.
    scene.frame.BackColor = session.backgroundColor();
    scene.curves = session.curves();
    if (withPaths) {
        scene.paths.reserve(scene.curves.size());
        for (std::size_t i = 0; i < scene.curves.size(); ++i) {
            // One entry per curve, in order, because a path is found by its curve's index.
            scene.paths.push_back(session.sampled(i));
        }
    }
    scene.background = session.backgroundPicture();
    scene.options = options;
    scene.chosenCurve = session.chosenCurve();
    return scene;
}

ScreenScene::ScreenScene(plotting::DrawingSession& session)
    : session_(session), texts_(std::make_shared<TextBlocks>()) {}

void ScreenScene::setView(QSize size, double devicePixelRatio) {
    // A zero, negative or NaN ratio fails this comparison and becomes 1, so the image size worked
    // out from it stays usable.
    const double ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    if (size == size_ && ratio == ratio_) return;
    size_ = size;
    ratio_ = ratio;
    session_.setScreenDensity(ratio);
    dirty_ = true;
}

void ScreenScene::setOptions(const SceneOptions& options) {
    if (options == options_) return;
    options_ = options;
    dirty_ = true;
}

void ScreenScene::changed(bool moving) {
    dirty_ = true;
    moving_ = moving;
}

bool ScreenScene::settle() {
    moving_ = false;
    // The flag is cleared only by the next paint, so calling this again before the image is
    // fetched still answers true.
    if (!fast_) return false;
    dirty_ = true;
    return true;
}

Scene ScreenScene::screenScene() const {
    Scene scene = pictureScene();
    scene.highlightChosen = true;
    return scene;
}

Scene ScreenScene::pictureScene() const {
    Scene scene = sceneOf(session_, options_);
    // Cutting both lists at the revealed curve keeps their indices matched: with curve 2 being
    // revealed, 0 and 1 remain. The choice is dropped too, since its index could now lie past the
    // end.
    if (const auto& reveal = session_.revealing(); reveal && reveal->curve < scene.curves.size()) {
        // The new curve comes in part by part, over the rest.
        scene.curves.resize(reveal->curve);
        scene.paths.resize(reveal->curve);
        scene.chosenCurve.reset();
    }
    if (options_.specialPoints && scene.chosenCurve) scene.specialPoints = specialPoints();
    scene.texts = texts_;
    return scene;
}

std::vector<LegendRow> ScreenScene::legendRows() const {
    // Built from the scene that gets painted, so a curve still being revealed has no row. The
    // layout doesn't need the sampled lines.
    Scene scene = screenScene();
    scene.paths.clear();
    return scene::legendRows(scene);
}

const std::vector<plotting::SpecialPoint>& ScreenScene::specialPoints() const {
    const std::optional<std::size_t> chosen = session_.chosenCurve();
    if (!chosen || !session_.curves()[*chosen].visible) {
        points_.clear();
        pointsKey_.reset();
        return points_;
    }
    const plotting::Curve& curve = session_.curves()[*chosen];
    const plotting::GraphFrame& f = session_.frame();
    // The key holds the formula, arithmetic and frame but no colour or width, so restyling a curve
    // reuses its points. The returned reference is to the cache itself, which a later call may
    // overwrite.
    const PointsKey key{curve.coded, curve.arithmetic, f.AreaWidth, f.AreaHeight,
                        f.OriginX,   f.OriginY,        f.UnitX,     f.UnitY};
    if (pointsKey_ != key) {
        points_ = plotting::specialPoints(curve, f);
        pointsKey_ = key;
    }
    return points_;
}

const QImage& ScreenScene::image() {
    if (dirty_) paint();
    return image_;
}

void ScreenScene::paint() {
    dirty_ = false;
    // Rounded up so that a fractional ratio leaves no uncovered edge: 801 at 1.25 is 1001.25,
    // giving 1002 pixels. At least one pixel each way, because a painter can't open on an empty
    // image.
    const QSize device(std::max(1, int(std::ceil(size_.width() * ratio_))),
                       std::max(1, int(std::ceil(size_.height() * ratio_))));
    if (image_.size() != device) image_ = QImage(device, QImage::Format_RGB32);
    image_.setDevicePixelRatio(ratio_);
    Scene scene = screenScene();
    // Decided afresh at each paint, so a picture painted at rest clears the flag.
    fast_ = moving_ && costlyToSmooth(scene, ratio_);
    scene.quality = fast_ ? Quality::Fast : Quality::Smooth;
    // Fills the whole view, including what lies beyond the drawing area.
    image_.fill(scene.options.blackOnWhite ? QColor(Qt::white) : scene.frame.BackColor);
    QPainter painter(&image_);
    paintScene(painter, scene);
    // A curve being revealed keeps the part already shown.
    revealedColumn_ = -1;
    if (const auto& reveal = session_.revealing(); reveal && reveal->column >= 0) {
        // A second scene is needed because the one just painted had the revealed curve cut off.
        // The part ends at column + 1, the right edge of that pixel column.
        Scene whole = sceneOf(session_, options_);
        whole.texts = texts_;
        paintCurvePart(painter, whole, reveal->curve, -std::numeric_limits<double>::infinity(),
                       reveal->column + 1.0);
        revealedColumn_ = reveal->column;
    }
}

QRect ScreenScene::revealed(int column) {
    const auto& reveal = session_.revealing();
    if (!reveal) return {};
    if (dirty_) {
        // The full paint already includes the curve up to the session's own column, so the whole
        // view is reported as changed.
        paint();
        return QRect(QPoint(0, 0), size_);
    }
    // Columns already on the image are not stroked again, which would darken their antialiased
    // edges.
    if (column <= revealedColumn_) return {};
    // With column 9 shown and 14 asked for, this paints x from 10 to 15 and returns a rectangle 5
    // wide starting at 10.
    const int from = revealedColumn_ + 1;
    Scene whole = sceneOf(session_, options_, false);
    // Only the revealed curve's line is fetched; the null entries keep its index valid.
    whole.paths.assign(whole.curves.size(), nullptr);
    whole.paths[reveal->curve] = session_.sampled(reveal->curve);
    QPainter painter(&image_);
    paintCurvePart(painter, whole, reveal->curve, from, column + 1.0);
    revealedColumn_ = column;
    return QRect(from, 0, column + 1 - from, session_.frame().AreaHeight);
}

}  // namespace scene
