// SPDX-License-Identifier: GPL-3.0-or-later

#include "scene/renderer.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "plotting/curve_sampler.h"
#include "scene/legend.h"
#include "scene/pixel_snap.h"
#include "scene/text_block.h"

namespace scene {

namespace {

constexpr double kTick = 4.0;         // how far a tick reaches each side of its axis
constexpr double kNumberGap = 3.0;    // between a tick's end and its number
constexpr double kEdgeGap = 2.0;      // between a number and the area's edge
constexpr double kArrowLength = 8.0;  // the arrow heads at the axes' positive ends
constexpr double kArrowHalfWidth = 4.0;
constexpr double kMarkRadius = 5.0;  // a special point's diamond

// The numbers' size: Amiri draws the digits ٠ ١ ٢ much smaller than 0 1 2, so they get a
// larger size to be read as easily.
int numberSize(plotting::Digits digits) {
    return digits == plotting::Digits::ArabicIndic ? 15 : 12;
}

// The colours of all that is not a curve.
struct Inks {
    QColor ink;   // axes, ticks, arrow heads and numbers
    QColor grid;  // the grid lines: the ink, faint
};

// Relative luminance of an sRGB colour, as contrast is judged.
double luminance(const QColor& color) {
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What the area looks like on average with the opened picture over the background colour:
// a grid of at most 64 × 64 of the picture's pixels, the uncovered part at the colour.
QColor averageColor(const QImage& picture, const QColor& back, int areaWidth, int areaHeight) {
    const int width = std::min(picture.width(), areaWidth);
    const int height = std::min(picture.height(), areaHeight);
    if (width <= 0 || height <= 0 || areaWidth <= 0 || areaHeight <= 0) return back;
    const int stepX = std::max(1, width / 64), stepY = std::max(1, height / 64);
    double red = 0, green = 0, blue = 0;
    int count = 0;
    for (int y = stepY / 2; y < height; y += stepY) {
        for (int x = stepX / 2; x < width; x += stepX) {
            const QColor c = picture.pixelColor(x, y);
            const double a = c.alphaF();
            red += a * c.redF() + (1 - a) * back.redF();
            green += a * c.greenF() + (1 - a) * back.greenF();
            blue += a * c.blueF() + (1 - a) * back.blueF();
            ++count;
        }
    }
    const double covered = double(width) * height / (double(areaWidth) * areaHeight);
    const auto mix = [&](double sum, double own) {
        return std::clamp(covered * sum / count + (1 - covered) * own, 0.0, 1.0);
    };
    return QColor::fromRgbF(float(mix(red, back.redF())), float(mix(green, back.greenF())),
                            float(mix(blue, back.blueF())));
}

bool showsPicture(const Scene& scene) {
    return !scene.options.blackOnWhite && scene.background && !scene.background->isNull();
}

// The faint ink over a colour, worked out once: laying a translucent colour is many times
// slower than an opaque one on an image (a grid of a full screen: milliseconds against a
// fraction of one).
QColor blended(const QColor& ink, int alpha, const QColor& under) {
    const double a = alpha / 255.0;
    return QColor::fromRgbF(float(a * ink.redF() + (1 - a) * under.redF()),
                            float(a * ink.greenF() + (1 - a) * under.greenF()),
                            float(a * ink.blueF() + (1 - a) * under.blueF()));
}

// `overBackground`: the layers go over the scene's own background colour (not over a
// picture, nor over the first version's picture), so the faint grid may be laid opaque.
Inks inksOf(const Scene& scene, bool overBackground) {
    const bool plain = overBackground && !showsPicture(scene);
    if (scene.options.blackOnWhite) {
        return {Qt::black, plain ? blended(Qt::black, 56, Qt::white) : QColor(0, 0, 0, 56)};
    }
    const QColor back = showsPicture(scene)
                            ? averageColor(*scene.background, scene.frame.BackColor,
                                           scene.frame.AreaWidth, scene.frame.AreaHeight)
                            : scene.frame.BackColor;
    Inks inks;
    inks.ink = inkOn(back);
    if (plain) {
        inks.grid = blended(inks.ink, 64, back);
    } else {
        inks.grid = inks.ink;
        inks.grid.setAlpha(64);
    }
    return inks;
}

QRectF areaOf(const Scene& scene) {
    return QRectF(0, 0, scene.frame.AreaWidth, scene.frame.AreaHeight);
}

// The places of the ticks on one axis: every numbered place, and one unit each side of the
// origin, where the pupil grabs a unit to stretch it.
std::vector<int> tickPixels(const std::vector<plotting::AxisLabel>& labels, int origin, int unit,
                            int extent) {
    std::set<int> pixels;
    for (const plotting::AxisLabel& label : labels) pixels.insert(label.pixel);
    pixels.insert(origin - unit);
    pixels.insert(origin + unit);
    std::vector<int> inside;
    for (int p : pixels) {
        if (p >= 0 && p < extent) inside.push_back(p);
    }
    return inside;
}

// The numbered places, worked out once for the layers that need them.
struct Labels {
    std::vector<plotting::AxisLabel> xs;
    std::vector<plotting::AxisLabel> ys;
};

Labels labelsOf(const Scene& scene) {
    return {plotting::xAxisLabels(scene.frame, scene.options.digits),
            plotting::yAxisLabels(scene.frame, scene.options.digits)};
}

// Rectangles of whole device pixels are filled without antialiasing: every pixel is in or out.
void fillCrisp(QPainter& painter, const std::vector<QRectF>& rects, const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const QRectF& rect : rects) painter.fillRect(rect, color);
    painter.restore();
}

void paintBackground(QPainter& painter, const Scene& scene) {
    const QRectF area = areaOf(scene);
    painter.fillRect(area, scene.options.blackOnWhite ? QColor(Qt::white) : scene.frame.BackColor);
    if (!showsPicture(scene)) return;
    const QImage& picture = *scene.background;
    const QRectF shown = QRectF(0, 0, picture.width(), picture.height()).intersected(area);
    painter.drawImage(shown, picture, shown);
}

// Light lines across the area at the numbered places. Where two lines cross, the faint
// colour is laid once, not twice.
void paintGrid(QPainter& painter, const Scene& scene, const Inks& inks, const Labels& labels) {
    const PixelSnap snap(painter);
    const PixelSnap::Span columns = snap.alongX(0, scene.frame.AreaWidth);
    const PixelSnap::Span rows = snap.alongY(0, scene.frame.AreaHeight);
    std::vector<PixelSnap::Span> verticals;
    for (const plotting::AxisLabel& x : labels.xs) verticals.push_back(snap.acrossX(x.pixel + 0.5));
    std::vector<PixelSnap::Span> horizontals;
    for (const plotting::AxisLabel& y : labels.ys)
        horizontals.push_back(snap.acrossY(y.pixel + 0.5));

    const QPaintEngine* engine = painter.paintEngine();
    if (engine && engine->type() != QPaintEngine::Raster) {
        // Vectors: one shape, so that a viewer's smoothing shows no seam where pieces meet.
        QPainterPath grid;
        grid.setFillRule(Qt::WindingFill);
        for (const PixelSnap::Span& x : verticals) grid.addRect(snap.rect(x, rows));
        for (const PixelSnap::Span& y : horizontals) grid.addRect(snap.rect(columns, y));
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillPath(grid, inks.grid);
        painter.restore();
        return;
    }
    // Pixels: rectangles, several times cheaper to fill than that shape. The horizontal lines
    // are cut where the vertical ones cross them.
    std::vector<QRectF> rects;
    for (const PixelSnap::Span& x : verticals) rects.push_back(snap.rect(x, rows));
    for (const PixelSnap::Span& y : horizontals) {
        double from = columns.from;
        for (const PixelSnap::Span& x : verticals) {
            if (x.from > from) rects.push_back(snap.rect({from, x.from}, y));
            from = std::max(from, x.to);
        }
        if (columns.to > from) rects.push_back(snap.rect({from, columns.to}, y));
    }
    fillCrisp(painter, rects, inks.grid);
}

// The axes through the origin's pixel with their ticks, and an arrow head at each positive
// end. An axis off the area is not drawn.
void paintAxes(QPainter& painter, const Scene& scene, const Inks& inks, const Labels& labels) {
    const plotting::GraphFrame& frame = scene.frame;
    const PixelSnap snap(painter);
    std::vector<QRectF> axes;
    QPainterPath arrows;
    arrows.setFillRule(Qt::WindingFill);
    if (frame.OriginY >= 0 && frame.OriginY < frame.AreaHeight) {
        const PixelSnap::Span rows = snap.acrossY(frame.OriginY + 0.5);
        axes.push_back(snap.rect(snap.alongX(0, frame.AreaWidth), rows));
        const double reach = snap.pixelsY(kTick);
        const PixelSnap::Span tickRows{rows.from - reach, rows.to + reach};
        for (int x : tickPixels(labels.xs, frame.OriginX, frame.UnitX, frame.AreaWidth))
            axes.push_back(snap.rect(snap.acrossX(x + 0.5), tickRows));
        const double y = snap.rect({0, 1}, rows).center().y();
        const double tip = frame.AreaWidth;
        arrows.addPolygon(QPolygonF{QPointF(tip, y),
                                    QPointF(tip - kArrowLength, y - kArrowHalfWidth),
                                    QPointF(tip - kArrowLength, y + kArrowHalfWidth)});
        arrows.closeSubpath();
    }
    if (frame.OriginX >= 0 && frame.OriginX < frame.AreaWidth) {
        const PixelSnap::Span columns = snap.acrossX(frame.OriginX + 0.5);
        axes.push_back(snap.rect(columns, snap.alongY(0, frame.AreaHeight)));
        const double reach = snap.pixelsX(kTick);
        const PixelSnap::Span tickColumns{columns.from - reach, columns.to + reach};
        for (int y : tickPixels(labels.ys, frame.OriginY, frame.UnitY, frame.AreaHeight))
            axes.push_back(snap.rect(tickColumns, snap.acrossY(y + 0.5)));
        const double x = snap.rect(columns, {0, 1}).center().x();
        arrows.addPolygon(QPolygonF{QPointF(x, 0), QPointF(x - kArrowHalfWidth, kArrowLength),
                                    QPointF(x + kArrowHalfWidth, kArrowLength)});
        arrows.closeSubpath();
    }
    fillCrisp(painter, axes, inks.ink);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(arrows, inks.ink);
    painter.restore();
}

// Keeps a box of `size` whose preferred top left is `at` inside the area.
QPointF inside(QPointF at, QSizeF size, const QRectF& area) {
    return {
        std::clamp(at.x(), kEdgeGap, std::max(kEdgeGap, area.width() - size.width() - kEdgeGap)),
        std::clamp(at.y(), kEdgeGap, std::max(kEdgeGap, area.height() - size.height() - kEdgeGap))};
}

// The numbers under the x axis and right of the y axis, or along the area's edge when an
// axis is off the area. A number reads left to right, its minus sign first.
void paintNumbers(QPainter& painter, const Scene& scene, const Inks& inks, const Labels& labels) {
    const plotting::GraphFrame& frame = scene.frame;
    const QRectF area = areaOf(scene);
    const int size = numberSize(scene.options.digits);
    const auto block = [&](const plotting::AxisLabel& label) {
        return textBlockOf(scene, label.text, size, Qt::LeftToRight);
    };
    const auto paint = [&](const plotting::AxisLabel& label, auto preferredInk) {
        const std::shared_ptr<const TextBlock> text = block(label);
        const QRectF ink = text->inkRect();
        const QPointF at = inside(preferredInk(ink.size()), ink.size(), area);
        text->paint(painter, at - ink.topLeft(), inks.ink);
    };
    // Numbers far from the origin are long: where the widest would touch its neighbour, only
    // every second, fifth or tenth place is numbered (its tick and grid line stay).
    std::vector<plotting::AxisLabel> xs = labels.xs;
    double widest = 0;
    for (const plotting::AxisLabel& x : xs) {
        widest = std::max(widest, block(x)->inkRect().width());
    }
    const int spacing = int(std::ceil(widest + 2 * kNumberGap));
    if (spacing > plotting::kMinimumLabelSpacing) {
        xs = plotting::xAxisLabels(frame, scene.options.digits, spacing);
    }
    const double below = frame.OriginY + 1 + kTick + kNumberGap;
    for (const plotting::AxisLabel& x : xs) {
        paint(x, [&](QSizeF size) { return QPointF(x.pixel + 0.5 - size.width() / 2, below); });
    }
    const double right = frame.OriginX + 1 + kTick + kNumberGap;
    for (const plotting::AxisLabel& y : labels.ys) {
        paint(y, [&](QSizeF size) { return QPointF(right, y.pixel + 0.5 - size.height() / 2); });
    }
}

// Black-on-white curves are told apart by their dashes, in pixels of a line one pixel wide.
QList<qreal> dashPattern(std::size_t curve) {
    static const QList<qreal> patterns[] = {
        {},                      // solid
        {6, 4},                  // dashed
        {1.5, 3},                // dotted
        {8, 3, 1.5, 3},          // dash-dot
        {14, 5},                 // long dashes
        {8, 3, 1.5, 3, 1.5, 3},  // dash-dot-dot
    };
    return patterns[curve % std::size(patterns)];
}

QPen curvePen(const Scene& scene, std::size_t index) {
    const plotting::Curve& curve = scene.curves[index];
    const int width = std::clamp(curve.width, 1, 3);
    if (!scene.options.blackOnWhite) {
        return QPen(curve.line, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    }
    QPen pen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const QList<qreal> dashes = dashPattern(index);
    if (!dashes.isEmpty()) {
        // Round caps would grow every dash by the line's width and close the gaps.
        pen.setCapStyle(Qt::FlatCap);
        pen.setDashPattern(dashes);
    }
    return pen;
}

bool finite(QPointF p) {
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// Cuts the segment a-b to the rectangle (Liang and Barsky's clipping); false when none of
// it lies inside.
bool clipSegment(QPointF& a, QPointF& b, const QRectF& limit) {
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - limit.left(), limit.right() - a.x(), a.y() - limit.top(),
                         limit.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
    }
    const QPointF start = a;
    if (t1 < 1.0) b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
    if (t0 > 0.0) a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
    return finite(a) && finite(b);
}

// The columns of the area whose segments are stroked: those of a segment reaching into them.
struct Columns {
    double from = -std::numeric_limits<double>::infinity();
    double to = std::numeric_limits<double>::infinity();
};

// Strokes the segments of `line` that reach into `columns`. A point that is not finite ends
// a part, and a segment reaching out of `limit` is cut at its edge, so that nothing far away
// or undefined reaches the rasteriser. Segments are otherwise stroked as they are, never cut
// at the columns: a curve revealed part by part gets the very pixels it gets painted whole.
void strokeLine(QPainter& painter, const QPolygonF& line, const QRectF& limit, Columns columns) {
    const bool everyColumn = !std::isfinite(columns.from) && !std::isfinite(columns.to);
    if (everyColumn && std::all_of(line.begin(), line.end(),
                                   [&](QPointF p) { return finite(p) && limit.contains(p); })) {
        painter.drawPolyline(line);  // the usual case: the sampler cut the line already
        return;
    }
    QPolygonF part;
    const auto flush = [&] {
        if (part.size() > 1) painter.drawPolyline(part);
        part.clear();
    };
    for (qsizetype i = 1; i < line.size(); ++i) {
        QPointF a = line[i - 1], b = line[i];
        // A segment wholly beside the columns costs two comparisons.
        if ((a.x() < columns.from && b.x() < columns.from) ||
            (a.x() > columns.to && b.x() > columns.to) || !finite(a) || !finite(b)) {
            flush();
            continue;
        }
        if (!limit.contains(a) || !limit.contains(b)) {
            if (!clipSegment(a, b, limit)) {
                flush();
                continue;
            }
        }
        if (part.isEmpty() || part.back() != a) {
            flush();
            part << a;
        }
        part << b;
        if (b != line[i]) flush();  // the line leaves the limit here
    }
    flush();
}

// Whether the scene has lines to paint for the curve.
const plotting::SampledCurve* pathOf(const Scene& scene, std::size_t curve) {
    if (curve >= scene.curves.size() || !scene.curves[curve].visible) return nullptr;
    if (curve >= scene.paths.size()) return nullptr;
    return scene.paths[curve].get();
}

// The curve's lines inside `limit` and reaching into `columns`, with its pen. Antialiasing
// slows thick lines down a lot, so it is off while the view moves.
void paintCurve(QPainter& painter, const Scene& scene, std::size_t curve, const QRectF& limit,
                Columns columns = {}) {
    const plotting::SampledCurve* path = pathOf(scene, curve);
    if (!path) return;
    painter.setRenderHint(QPainter::Antialiasing, scene.quality == Quality::Smooth);
    painter.setPen(curvePen(scene, curve));
    painter.setBrush(Qt::NoBrush);
    for (const QPolygonF& line : path->lines) strokeLine(painter, line, limit, columns);
}

// How far beyond the painted region a line is kept: its widest cap and the antialiased
// fringe lie inside.
constexpr double kStrokeReach = 4.0;

QRectF curveLimit(const Scene& scene) {
    const double margin = plotting::kSampleMargin + kStrokeReach;
    return areaOf(scene).adjusted(-margin, -margin, margin, margin);
}

void paintCurves(QPainter& painter, const Scene& scene) {
    painter.save();
    const QRectF limit = curveLimit(scene);
    for (std::size_t i = 0; i < scene.curves.size(); ++i) paintCurve(painter, scene, i, limit);
    painter.restore();
}

// A diamond at each special point inside the area, white inside so that it stands out on
// any curve's colour.
void paintSpecialPoints(QPainter& painter, const Scene& scene) {
    if (!scene.options.specialPoints || scene.specialPoints.empty()) return;
    if (scene.chosenCurve &&
        (*scene.chosenCurve >= scene.curves.size() || !scene.curves[*scene.chosenCurve].visible))
        return;
    const plotting::SampleView view = plotting::sampleViewOf(scene.frame);
    const QRectF area = areaOf(scene);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(20, 20, 20), 1.5, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(QColor(255, 255, 255, 235));
    for (const plotting::SpecialPoint& point : scene.specialPoints) {
        const QPointF at(plotting::areaX(view, point.x), plotting::areaY(view, point.y));
        if (!finite(at) || !area.contains(at)) continue;
        const QPointF diamond[] = {at + QPointF(0, -kMarkRadius), at + QPointF(kMarkRadius, 0),
                                   at + QPointF(0, kMarkRadius), at + QPointF(-kMarkRadius, 0)};
        painter.drawPolygon(diamond, 4);
    }
    painter.restore();
}

void paintLegend(QPainter& painter, const Scene& scene) {
    const LegendLayout layout = legendLayout(scene);
    if (layout.rows.empty()) return;
    painter.save();
    const QColor frameColor = scene.options.blackOnWhite ? QColor(Qt::black) : QColor(90, 90, 90);
    painter.fillRect(layout.box, QColor(255, 255, 255, 235));
    // The box's outline one pixel inside its edges, crisp like the axes.
    const PixelSnap snap(painter);
    const QRectF& box = layout.box;
    const PixelSnap::Span columns = snap.alongX(box.left(), box.right());
    const PixelSnap::Span rows = snap.alongY(box.top(), box.bottom());
    const PixelSnap::Span left = snap.acrossX(box.left() + 0.5);
    const PixelSnap::Span right = snap.acrossX(box.right() - 0.5);
    const PixelSnap::Span top = snap.acrossY(box.top() + 0.5);
    const PixelSnap::Span bottom = snap.acrossY(box.bottom() - 0.5);
    fillCrisp(painter,
              {snap.rect(columns, top), snap.rect(columns, bottom), snap.rect(left, rows),
               snap.rect(right, rows)},
              frameColor);

    for (const LegendLayout::Row& row : layout.rows) {
        const plotting::Curve& curve = scene.curves[row.curve];
        if (scene.highlightChosen && scene.chosenCurve == row.curve) {
            painter.fillRect(row.rect, scene.options.blackOnWhite ? QColor(0, 0, 0, 36)
                                                                  : QColor(0, 120, 215, 45));
        }
        QPen pen = curvePen(scene, row.curve);
        if (!curve.visible) {
            QColor faded = pen.color();
            faded.setAlpha(90);
            pen.setColor(faded);
        }
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(pen);
        painter.drawLine(row.sample);
        row.formula->paint(painter, row.formulaTopLeft,
                           curve.visible ? QColor(Qt::black) : QColor(150, 150, 150));
    }
    painter.restore();
}

// Everything of the scene is painted inside its area; the painter is left as it was found.
class AreaPainting {
public:
    AreaPainting(QPainter& painter, const Scene& scene) : painter_(painter) {
        painter_.save();
        painter_.setClipRect(areaOf(scene), Qt::IntersectClip);
        painter_.setRenderHint(QPainter::TextAntialiasing, true);
    }
    ~AreaPainting() { painter_.restore(); }
    AreaPainting(const AreaPainting&) = delete;
    AreaPainting& operator=(const AreaPainting&) = delete;

private:
    QPainter& painter_;
};

}  // namespace

void paintScene(QPainter& painter, const Scene& scene) {
    const AreaPainting painting(painter, scene);
    const Inks inks = inksOf(scene, true);
    const Labels labels = labelsOf(scene);
    paintBackground(painter, scene);
    if (scene.options.gridLines) paintGrid(painter, scene, inks, labels);
    paintAxes(painter, scene, inks, labels);
    if (scene.options.axisNumbers) paintNumbers(painter, scene, inks, labels);
    paintCurves(painter, scene);
    paintSpecialPoints(painter, scene);
    paintLegend(painter, scene);
}

void paintAnnotations(QPainter& painter, const Scene& scene) {
    const AreaPainting painting(painter, scene);
    const Inks inks = inksOf(scene, false);
    const Labels labels = labelsOf(scene);
    if (scene.options.gridLines) paintGrid(painter, scene, inks, labels);
    if (scene.options.axisNumbers) paintNumbers(painter, scene, inks, labels);
    paintSpecialPoints(painter, scene);
    paintLegend(painter, scene);
}

void paintCurvePart(QPainter& painter, const Scene& scene, std::size_t curve, double fromX,
                    double toX) {
    if (!(fromX < toX) || !pathOf(scene, curve)) return;
    const AreaPainting painting(painter, scene);
    const QRectF limit = curveLimit(scene);
    // Segments that cannot touch the range are skipped; those that do are stroked whole
    // under a clip to the range.
    const double reach = kStrokeReach + 2.0;
    painter.setClipRect(QRectF(fromX, limit.top(), toX - fromX, limit.height()), Qt::IntersectClip);
    paintCurve(painter, scene, curve, limit, {fromX - reach, toX + reach});
}

std::vector<LegendRow> legendRows(const Scene& scene) {
    std::vector<LegendRow> rows;
    for (const LegendLayout::Row& row : legendLayout(scene).rows)
        rows.push_back({row.rect, row.curve});
    return rows;
}

QColor inkOn(const QColor& background) {
    const QColor dark(51, 51, 51), light(224, 224, 224);
    return contrast(dark, background) >= contrast(light, background) ? dark : light;
}

}  // namespace scene
