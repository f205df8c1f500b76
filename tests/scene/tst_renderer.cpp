// SPDX-License-Identifier: GPL-3.0-or-later

// The renderer's pixels on small images: axes crisp at any scale in an ink that is never a
// curve's colour, the layers in their order (and only the annotations over the first
// version's picture), smooth and fast curves, a curve revealed part by part exactly as it is
// painted at once, the legend where its rows say with its formulas shaped as the window's
// right-to-left text, black on white, and no line across the area from a point that is not
// finite.
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTest>
#include <cmath>
#include <limits>
#include <memory>

#include "formula/notation.h"
#include "scene/renderer.h"
#include "scene/scene.h"
#include "scene/text_block.h"
#include "toolkit/formula_display.h"

namespace {

constexpr QRgb kRed = 0xffff0000u;
constexpr QRgb kWhite = 0xffffffffu;
const QColor kBlue(0, 0, 255);

// How a picture larger than the area is made: a dense image's own device pixel ratio, or a
// painter scaled as for an export or a printer.
enum class Scaling { DevicePixelRatio, PainterScale };

scene::Scene frameScene(int width, int height, int originX, int originY, int unit,
                        const QColor& back) {
    scene::Scene s;
    s.frame.AreaWidth = width;
    s.frame.AreaHeight = height;
    s.frame.OriginX = originX;
    s.frame.OriginY = originY;
    s.frame.UnitX = s.frame.UnitY = unit;
    s.frame.BackColor = back;
    return s;
}

// Only the background and the curves: no axis in the area, no grid, numbers or legend.
scene::Scene curvesOnly(int width, int height) {
    scene::Scene s = frameScene(width, height, -50, -50, 40, Qt::white);
    s.options.gridLines = false;
    s.options.axisNumbers = false;
    s.options.legend = false;
    return s;
}

void addCurve(scene::Scene& s, std::vector<QPolygonF> lines, const QColor& color, int width = 1,
              const char* typed = "س", bool visible = true) {
    plotting::Curve curve;
    curve.typed = formula::cp1256FromUtf8(typed);
    curve.line = color;
    curve.width = width;
    curve.visible = visible;
    s.curves.push_back(curve);
    auto path = std::make_shared<plotting::SampledCurve>();
    path->lines = std::move(lines);
    s.paths.push_back(path);
}

QPolygonF horizontal(double y, double from, double to) {
    return QPolygonF{QPointF(from, y), QPointF(to, y)};
}

// A wave across the area, one point a column.
QPolygonF wave(int width, int height) {
    QPolygonF line;
    for (int x = 0; x <= width; ++x) {
        line << QPointF(x + 0.5, height / 2.0 + height / 3.0 * std::sin(x / 9.0));
    }
    return line;
}

QImage blank(const scene::Scene& s, double scale, const QColor& fill) {
    QImage image(int(std::lround(s.frame.AreaWidth * scale)),
                 int(std::lround(s.frame.AreaHeight * scale)), QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

template <typename Paint>
QImage painted(QImage image, double scale, Scaling scaling, Paint paint) {
    if (scaling == Scaling::DevicePixelRatio) image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    if (scaling == Scaling::PainterScale) painter.scale(scale, scale);
    paint(painter);
    painter.end();
    image.setDevicePixelRatio(1.0);
    return image;
}

QImage render(const scene::Scene& s, double scale = 1.0, Scaling scaling = Scaling::PainterScale) {
    return painted(blank(s, scale, Qt::magenta), scale, scaling,
                   [&](QPainter& p) { scene::paintScene(p, s); });
}

bool grey(QRgb p, int tolerance = 2) {
    return std::abs(qRed(p) - qGreen(p)) <= tolerance &&
           std::abs(qGreen(p) - qBlue(p)) <= tolerance;
}

// Whether `p` is a mix of `a` and `b` alone: every channel the same fraction of the way.
bool mixOf(QRgb p, QRgb a, QRgb b) {
    double fraction = -1;
    const int shifts[] = {16, 8, 0};  // red, green, blue
    for (const int shift : shifts) {
        const int from = (a >> shift) & 0xff, to = (b >> shift) & 0xff, value = (p >> shift) & 0xff;
        if (std::abs(to - from) < 40) {
            // Too close to tell the fraction: only between the two.
            if (value < std::min(from, to) - 3 || value > std::max(from, to) + 3) return false;
            continue;
        }
        const double t = double(value - from) / (to - from);
        if (t < -0.03 || t > 1.03) return false;
        if (fraction >= 0 && std::abs(t - fraction) > 0.06) return false;
        fraction = t;
    }
    return true;
}

QString at(int x, int y, QRgb p) {
    return QStringLiteral("(%1, %2) is #%3")
        .arg(x)
        .arg(y)
        .arg(p & 0xffffff, 6, 16, QLatin1Char('0'));
}

// The part of `image` inside `rect` that is inked, cut to the ink's bounding box, as blocks of
// two by two pixels.
struct InkShape {
    QSize size;
    QList<QPoint> inked;  // from the inked box's top left
};

// A pixel darker than this is inked.
constexpr int kInked = 128;

InkShape inkShape(const QImage& image, const QRect& rect) {
    QRect box;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (qGray(image.pixel(x, y)) < kInked) box |= QRect(x, y, 1, 1);
        }
    }
    InkShape shape{box.size(), {}};
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (qGray(image.pixel(x, y)) < kInked) shape.inked << QPoint(x, y) - box.topLeft();
        }
    }
    return shape;
}

// How alike two inked shapes are, both laid from their top left: of the inked pixels of
// each, the share that has an inked pixel of the other within a pixel, the smaller of the
// two shares; 0 when the shapes differ in size by more than a pixel. The scene fills its
// letters' outlines and lays each text at a whole pixel, the window's text blends its
// glyphs' edges otherwise and lays them where they fall.
double sameShape(const InkShape& a, const InkShape& b) {
    if (std::abs(a.size.width() - b.size.width()) > 1 ||
        std::abs(a.size.height() - b.size.height()) > 1)
        return 0.0;
    const auto near = [](const InkShape& from, const InkShape& to) {
        const QSet<QPair<int, int>> inked = [&] {
            QSet<QPair<int, int>> set;
            for (const QPoint& p : to.inked) set.insert({p.x(), p.y()});
            return set;
        }();
        int found = 0;
        for (const QPoint& p : from.inked) {
            bool any = false;
            for (int dx = -1; dx <= 1 && !any; ++dx) {
                for (int dy = -1; dy <= 1 && !any; ++dy)
                    any = inked.contains({p.x() + dx, p.y() + dy});
            }
            found += any;
        }
        return from.inked.isEmpty() ? 0.0 : double(found) / double(from.inked.size());
    };
    return std::min(near(a, b), near(b, a));
}

// A formula as a widget of the right-to-left window draws it (drawText, aligned right), or
// as a left-to-right paragraph would.
QImage drawnAsText(const QString& typed, Qt::LayoutDirection direction) {
    QImage image(300, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setLayoutDirection(direction);
    painter.setFont(scene::graphFont(14));
    painter.setPen(Qt::black);
    const int forced =
        direction == Qt::RightToLeft ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight;
    painter.drawText(QRectF(0, 0, 290, 40),
                     Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter | forced,
                     toolkit::displayFormula(typed));
    painter.end();
    return image;
}

}  // namespace

Q_DECLARE_METATYPE(Scaling)
Q_DECLARE_METATYPE(scene::Quality)

class TestRenderer : public QObject {
    Q_OBJECT

private slots:
    void axesAreCrisp_data();
    void axesAreCrisp();
    void inkContrastsWithTheBackground_data();
    void inkContrastsWithTheBackground();
    void inkFollowsAnOpenedPicture_data();
    void inkFollowsAnOpenedPicture();
    void ticksOneUnitEachSideOfTheOrigin();
    void axisOffTheAreaHasItsNumbersAlongTheEdge_data();
    void axisOffTheAreaHasItsNumbersAlongTheEdge();
    void layersInOrder();
    void annotationsLeaveTheFirstVersionsPicture();
    void curvesSmoothOrFast_data();
    void curvesSmoothOrFast();
    void curvePartPaintsOnlyItsRange_data();
    void curvePartPaintsOnlyItsRange();
    void legendRowsAreWhereTheLegendIsPainted();
    void legendRowsOnlyWithALegend();
    void legendFormulasReadAsOnTheScreen_data();
    void legendFormulasReadAsOnTheScreen();
    void blackOnWhite();
    void curvesWithoutLinesAreNotPainted_data();
    void curvesWithoutLinesAreNotPainted();
    void pointsNotFiniteNeverCrossTheArea_data();
    void pointsNotFiniteNeverCrossTheArea();
    void specialPoints_data();
    void specialPoints();
};

void TestRenderer::axesAreCrisp_data() {
    QTest::addColumn<double>("scale");
    QTest::addColumn<Scaling>("scaling");
    QTest::newRow("one to one") << 1.0 << Scaling::PainterScale;
    QTest::newRow("dense screen") << 2.0 << Scaling::DevicePixelRatio;
    QTest::newRow("painter scaled twice") << 2.0 << Scaling::PainterScale;
    QTest::newRow("printer-like, three times") << 3.0 << Scaling::PainterScale;
    QTest::newRow("one and a half") << 1.5 << Scaling::PainterScale;
}

// Across each axis, between its ticks and grid lines: a band of whole device pixels in the
// ink, about one area pixel thick, at the origin's pixel, with the background right beside it.
void TestRenderer::axesAreCrisp() {
    QFETCH(double, scale);
    QFETCH(Scaling, scaling);
    const int ox = 97, oy = 71, unit = 40;
    const scene::Scene s = frameScene(200, 150, ox, oy, unit, Qt::white);
    const QImage image = render(s, scale, scaling);
    const QRgb ink = scene::inkOn(Qt::white).rgb();
    const int band = std::max(1, int(std::lround(scale)));
    const auto betweenTicks = [&](double area, int origin) {
        const double offset = std::fmod(std::abs(area - origin), unit);
        return offset >= 8 && offset <= unit - 8;
    };
    // Along the x axis: device columns away from its ticks, the grid and the arrow head.
    int checked = 0;
    for (int dx = 0; dx < image.width(); ++dx) {
        const double x = (dx + 0.5) / scale;
        if (x < 6 || x > s.frame.AreaWidth - 14 || !betweenTicks(x, ox)) continue;
        int first = -1, count = 0;
        for (int dy = int((oy - 3) * scale); dy < int((oy + 4) * scale); ++dy) {
            const QRgb p = image.pixel(dx, dy);
            QVERIFY2(p == ink || p == kWhite, qPrintable(at(dx, dy, p)));
            if (p == ink) {
                if (first < 0) first = dy;
                QCOMPARE(dy, first + count);  // one band
                ++count;
            }
        }
        QCOMPARE(count, band);
        QVERIFY2(first <= (oy + 0.5) * scale && (oy + 0.5) * scale <= first + band,
                 qPrintable(QStringLiteral("the band starts at %1").arg(first)));
        ++checked;
    }
    QVERIFY(checked > 50 * scale);
    // Along the y axis.
    checked = 0;
    for (int dy = 0; dy < image.height(); ++dy) {
        const double y = (dy + 0.5) / scale;
        if (y < 14 || y > s.frame.AreaHeight - 6 || !betweenTicks(y, oy)) continue;
        int first = -1, count = 0;
        for (int dx = int((ox - 3) * scale); dx < int((ox + 4) * scale); ++dx) {
            const QRgb p = image.pixel(dx, dy);
            QVERIFY2(p == ink || p == kWhite, qPrintable(at(dx, dy, p)));
            if (p == ink) {
                if (first < 0) first = dx;
                QCOMPARE(dx, first + count);
                ++count;
            }
        }
        QCOMPARE(count, band);
        QVERIFY(first <= (ox + 0.5) * scale && (ox + 0.5) * scale <= first + band);
        ++checked;
    }
    QVERIFY(checked > 40 * scale);
    // The arrow heads at the positive ends reach beside the axes.
    const int end = s.frame.AreaWidth - 5;
    QVERIFY(image.pixel(int((end + 0.5) * scale), int((oy - 0.5) * scale)) != kWhite);
    QVERIFY(image.pixel(int((ox - 0.5) * scale), int(5.5 * scale)) != kWhite);
}

void TestRenderer::inkContrastsWithTheBackground_data() {
    QTest::addColumn<QColor>("back");
    QTest::addColumn<bool>("lightInk");
    QTest::newRow("blue, the first version's") << kBlue << true;
    QTest::newRow("white") << QColor(Qt::white) << false;
    QTest::newRow("black") << QColor(Qt::black) << true;
    QTest::newRow("yellow") << QColor(255, 255, 0) << false;
}

// A red curve crosses both axes; the axes, ticks, grid and numbers are in a grey that stands
// out from the background, never in the curve's red.
void TestRenderer::inkContrastsWithTheBackground() {
    QFETCH(QColor, back);
    QFETCH(bool, lightInk);
    scene::Scene s = frameScene(200, 150, 100, 75, 40, back);
    // Through the middle of the origin's pixel.
    addCurve(s, {QPolygonF{QPointF(0.5, 150.5), QPointF(200.5, 0.5)}}, Qt::red, 3);
    const QImage image = render(s);
    const QColor ink = scene::inkOn(back);
    QVERIFY(grey(ink.rgb(), 0));
    QCOMPARE(ink.lightness() > 128, lightInk);
    QVERIFY2(std::abs(qGray(ink.rgb()) - qGray(back.rgb())) >= 100, qPrintable(ink.name()));
    // The axes away from the curve.
    for (const QPoint p : {QPoint(20, 75), QPoint(180, 75), QPoint(100, 20), QPoint(100, 130)})
        QCOMPARE(image.pixel(p), ink.rgb());
    // Where the curve crosses an axis, the curve is on top.
    QCOMPARE(image.pixel(100, 75), kRed);
    // The grid is faint, and as faint where two of its lines cross.
    const QRgb grid = image.pixel(60, 130);
    QVERIFY(grid != back.rgb() && grid != ink.rgb() && mixOf(grid, back.rgb(), ink.rgb()));
    QCOMPARE(image.pixel(60, 115), grid);
    // The number 1 under the x axis and a grid line through it: only the ink, the background
    // and mixes of the two.
    int inked = 0;
    for (int y = 78; y < 100; ++y) {
        for (int x = 128; x < 153; ++x) {
            const QRgb p = image.pixel(x, y);
            QVERIFY2(mixOf(p, back.rgb(), ink.rgb()), qPrintable(at(x, y, p)));
            if (p != back.rgb()) ++inked;
        }
    }
    QVERIFY(inked > 20);
}

void TestRenderer::inkFollowsAnOpenedPicture_data() {
    QTest::addColumn<QColor>("back");
    QTest::addColumn<QColor>("pictureColor");
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<bool>("blackOnWhite");
    QTest::addColumn<QColor>("expectedInk");
    const QColor light = scene::inkOn(Qt::black), dark = scene::inkOn(Qt::white);
    QTest::newRow("a dark picture over the whole of a white area")
        << QColor(Qt::white) << QColor(20, 20, 40) << QSize(400, 300) << false << light;
    QTest::newRow("a light picture over the whole of a blue area")
        << kBlue << QColor(250, 250, 230) << QSize(200, 150) << false << dark;
    QTest::newRow("a small dark picture in the corner of a white area")
        << QColor(Qt::white) << QColor(Qt::black) << QSize(30, 20) << false << dark;
    QTest::newRow("black on white leaves the picture out")
        << QColor(Qt::white) << QColor(20, 20, 40) << QSize(400, 300) << true << QColor(Qt::black);
}

void TestRenderer::inkFollowsAnOpenedPicture() {
    QFETCH(QColor, back);
    QFETCH(QColor, pictureColor);
    QFETCH(QSize, pictureSize);
    QFETCH(bool, blackOnWhite);
    QFETCH(QColor, expectedInk);
    scene::Scene s = frameScene(200, 150, 100, 75, 40, back);
    QImage picture(pictureSize, QImage::Format_RGB32);
    picture.fill(pictureColor);
    s.background = picture;
    s.options.blackOnWhite = blackOnWhite;
    const QImage image = render(s);
    QCOMPARE(image.pixel(20, 75), expectedInk.rgb());
    QCOMPARE(image.pixel(3, 3), blackOnWhite ? kWhite : pictureColor.rgb());
}

// With labels every 5 units (a unit of 15 pixels), the unit the pupil drags still has its
// tick one unit each side of the origin, on both axes.
void TestRenderer::ticksOneUnitEachSideOfTheOrigin() {
    const int ox = 100, oy = 75, unit = 15;
    scene::Scene s = frameScene(200, 150, ox, oy, unit, Qt::white);
    s.options.gridLines = false;
    QVERIFY(plotting::labelStep(unit) > 1.0);
    const QImage image = render(s);
    const QRgb ink = scene::inkOn(Qt::white).rgb();
    for (const int side : {-1, 1}) {
        QCOMPARE(image.pixel(ox + side * unit, oy - 3), ink);
        QCOMPARE(image.pixel(ox + side * unit, oy + 3), ink);
        QCOMPARE(image.pixel(ox - 3, oy + side * unit), ink);
        QCOMPARE(image.pixel(ox + 3, oy + side * unit), ink);
        // No tick at two units.
        QCOMPARE(image.pixel(ox + side * 2 * unit, oy - 3), kWhite);
        QCOMPARE(image.pixel(ox - 3, oy + side * 2 * unit), kWhite);
    }
}

void TestRenderer::axisOffTheAreaHasItsNumbersAlongTheEdge_data() {
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<QRect>("edge");   // where the numbers go
    QTest::addColumn<QRect>("other");  // the other axis, its ticks and its numbers
    QTest::newRow("x axis above the area")
        << QPoint(100, -30) << QRect(0, 0, 200, 22) << QRect(90, 0, 40, 150);
    QTest::newRow("x axis below the area")
        << QPoint(100, 180) << QRect(0, 128, 200, 22) << QRect(90, 0, 40, 150);
    QTest::newRow("y axis left of the area")
        << QPoint(-30, 75) << QRect(0, 0, 24, 150) << QRect(0, 65, 200, 35);
    QTest::newRow("y axis right of the area")
        << QPoint(230, 75) << QRect(176, 0, 24, 150) << QRect(0, 65, 200, 35);
}

void TestRenderer::axisOffTheAreaHasItsNumbersAlongTheEdge() {
    QFETCH(QPoint, origin);
    QFETCH(QRect, edge);
    QFETCH(QRect, other);
    scene::Scene s = frameScene(200, 150, origin.x(), origin.y(), 40, Qt::white);
    s.options.gridLines = false;
    const QImage image = render(s);
    const QRgb ink = scene::inkOn(Qt::white).rgb();
    // No line of ink across the area: the axis off it is not drawn (the other one may be).
    const bool xAxisOff = origin.y() < 0 || origin.y() >= s.frame.AreaHeight;
    for (int i = 10; i < (xAxisOff ? 140 : 190); ++i) {
        int inked = 0;
        for (int j = 10; j < (xAxisOff ? 190 : 140); ++j) {
            inked += (xAxisOff ? image.pixel(j, i) : image.pixel(i, j)) == ink;
        }
        QVERIFY2(inked < 150, qPrintable(QString::number(i)));
    }
    // The numbers of that axis along the edge, and nothing else away from the other axis.
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (other.contains(x, y) || qGray(image.pixel(x, y)) >= 160) continue;
            QVERIFY2(edge.contains(x, y), qPrintable(at(x, y, image.pixel(x, y))));
            ++dark;
        }
    }
    QVERIFY2(dark > 8, qPrintable(QString::number(dark)));
}

// The grid under a curve, the axes under it, a special point over it and the legend over it.
void TestRenderer::layersInOrder() {
    scene::Scene s = frameScene(200, 150, 100, 75, 40, Qt::white);
    addCurve(s, {horizontal(115.5, 0, 200), horizontal(20.5, 0, 200)}, Qt::red, 3);
    s.chosenCurve = 0;
    s.specialPoints = {{plotting::SpecialPoint::Kind::Root, -1.0, -1.0}};
    const QImage image = render(s);
    // A grid line at x = 1 (column 140) and the y axis (column 100) under the curve.
    QVERIFY(image.pixel(140, 100) != kWhite);
    QCOMPARE(image.pixel(140, 115), kRed);
    QCOMPARE(image.pixel(100, 115), kRed);
    // The special point at (-1, -1), white inside, over the curve.
    const QRgb mark = image.pixel(60, 115);
    QVERIFY2(qRed(mark) > 200 && qGreen(mark) > 200 && qBlue(mark) > 200,
             qPrintable(at(60, 115, mark)));
    // The legend's box over the curve at row 20, the curve beside it.
    const std::vector<scene::LegendRow> rows = scene::legendRows(s);
    QCOMPARE(rows.size(), std::size_t(1));
    const int boxLeft = int(rows[0].rect.left()) - 1;
    QVERIFY(rows[0].rect.top() < 20 && rows[0].rect.bottom() > 21);
    QCOMPARE(image.pixel(boxLeft - 4, 20), kRed);
    const QRgb covered = image.pixel(boxLeft + 3, 20);
    QVERIFY2(qGreen(covered) > 200 && qBlue(covered) > 200,
             qPrintable(at(boxLeft + 3, 20, covered)));
}

// Over the first version's picture only the grid, the numbers, the special points and the
// legend are painted: its own background, axes and curves stay as they are.
void TestRenderer::annotationsLeaveTheFirstVersionsPicture() {
    scene::Scene s = frameScene(200, 150, 100, 75, 40, Qt::white);
    addCurve(s, {horizontal(125.5, 0, 200)}, Qt::red, 3);
    s.chosenCurve = 0;
    s.specialPoints = {{plotting::SpecialPoint::Kind::Root, 1.5, -0.5}};
    const QColor picture(255, 0, 255);
    const QImage image = painted(blank(s, 1, picture), 1, Scaling::PainterScale,
                                 [&](QPainter& p) { scene::paintAnnotations(p, s); });
    const std::vector<scene::LegendRow> rows = scene::legendRows(s);
    QCOMPARE(rows.size(), std::size_t(1));
    // No red but the legend's sample.
    const QRect legend = rows[0].rect.toAlignedRect().adjusted(-2, -4, 2, 4);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            QVERIFY(image.pixel(x, y) != kRed || legend.contains(x, y));
    }
    // No axis, no curve: away from the grid lines (every 40 pixels from the origin).
    QCOMPARE(image.pixel(30, 75), picture.rgb());
    QCOMPARE(image.pixel(100, 20), picture.rgb());
    QCOMPARE(image.pixel(30, 125), picture.rgb());
    QVERIFY(image.pixel(140, 100) != picture.rgb());  // a grid line
    const QRgb mark = image.pixel(160, 95);           // the special point
    QVERIFY2(qGreen(mark) > 200, qPrintable(at(160, 95, mark)));
    const QPoint inLegend = rows[0].rect.toAlignedRect().topLeft() + QPoint(2, 2);
    QVERIFY(qGreen(image.pixel(inLegend)) > 200);
    // The numbers, in the ink judged on the scene's background.
    int inked = 0;
    for (int y = 80; y < 98; ++y) {
        for (int x = 170; x < 190; ++x) inked += qGray(image.pixel(x, y)) < 100;
    }
    QVERIFY2(inked > 5, qPrintable(QString::number(inked)));
}

void TestRenderer::curvesSmoothOrFast_data() {
    QTest::addColumn<scene::Quality>("quality");
    QTest::addColumn<int>("width");
    QTest::newRow("smooth, 1 px") << scene::Quality::Smooth << 1;
    QTest::newRow("smooth, 3 px") << scene::Quality::Smooth << 3;
    QTest::newRow("fast, 1 px") << scene::Quality::Fast << 1;
    QTest::newRow("fast, 3 px") << scene::Quality::Fast << 3;
}

// A slanted line: blended pixels along its edges when smooth, none when fast.
void TestRenderer::curvesSmoothOrFast() {
    QFETCH(scene::Quality, quality);
    QFETCH(int, width);
    scene::Scene s = curvesOnly(100, 100);
    addCurve(s, {QPolygonF{QPointF(5.3, 10.7), QPointF(95.1, 80.2)}}, Qt::red, width);
    s.quality = quality;
    const QImage image = render(s);
    int red = 0, blended = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (p == kRed)
                ++red;
            else if (p != kWhite)
                ++blended;
        }
    }
    if (quality == scene::Quality::Smooth) {
        QVERIFY2(blended > 80, qPrintable(QString::number(blended)));
    } else {
        QCOMPARE(blended, 0);
        QVERIFY2(red > 80, qPrintable(QString::number(red)));
    }
}

void TestRenderer::curvePartPaintsOnlyItsRange_data() {
    QTest::addColumn<double>("scale");
    QTest::addColumn<Scaling>("scaling");
    QTest::addColumn<int>("width");
    QTest::newRow("one to one, 1 px") << 1.0 << Scaling::PainterScale << 1;
    QTest::newRow("one to one, 3 px") << 1.0 << Scaling::PainterScale << 3;
    QTest::newRow("dense screen, 2 px") << 2.0 << Scaling::DevicePixelRatio << 2;
}

// A part paints nothing outside its columns, and a curve revealed ten columns at a time
// ends exactly as painted at once.
void TestRenderer::curvePartPaintsOnlyItsRange() {
    QFETCH(double, scale);
    QFETCH(Scaling, scaling);
    QFETCH(int, width);
    scene::Scene s = curvesOnly(120, 80);
    // A wave, and a steep line of its own that crosses the whole range at once.
    addCurve(s, {wave(120, 80), QPolygonF{QPointF(30.5, 0.5), QPointF(90.5, 79.5)}}, Qt::red,
             width);
    const QImage white = blank(s, scale, Qt::white);

    const QImage part = painted(white, scale, scaling,
                                [&](QPainter& p) { scene::paintCurvePart(p, s, 0, 40, 70); });
    int inside = 0;
    for (int y = 0; y < part.height(); ++y) {
        for (int x = 0; x < part.width(); ++x) {
            if (part.pixel(x, y) == kWhite) continue;
            QVERIFY2(x >= 40 * scale && x < 70 * scale, qPrintable(at(x, y, part.pixel(x, y))));
            ++inside;
        }
    }
    QVERIFY(inside > 30 * scale);

    const QImage revealed = painted(white, scale, scaling, [&](QPainter& p) {
        for (int from = 0; from < 120; from += 10) scene::paintCurvePart(p, s, 0, from, from + 10);
    });
    const QImage whole = render(s, scale, scaling);
    QCOMPARE(revealed, whole);
}

// Each row is where its curve's sample and formula are painted: the sample in the curve's
// colour (faded for a hidden curve), the formula black (grey for a hidden curve), the
// chosen row highlighted.
void TestRenderer::legendRowsAreWhereTheLegendIsPainted() {
    scene::Scene s = frameScene(300, 200, 60, 150, 40, Qt::white);
    s.options.gridLines = false;
    const QColor green(0, 160, 0);
    addCurve(s, {}, Qt::red, 3, "جـا(س)");
    addCurve(s, {}, green, 3, "س^2", false);
    addCurve(s, {}, kBlue, 3, "1\\س");
    s.chosenCurve = 2;
    s.highlightChosen = true;
    const std::vector<scene::LegendRow> rows = scene::legendRows(s);
    QCOMPARE(rows.size(), std::size_t(3));
    const QImage image = render(s);
    const QRgb colors[] = {kRed, green.rgb(), kBlue.rgb()};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QRectF& rect = rows[i].rect;
        QCOMPARE(rows[i].curve, i);
        QVERIFY(QRectF(0, 0, 300, 200).contains(rect));
        QVERIFY(rect.right() > 280);  // the top right corner
        if (i > 0) QCOMPARE(rect.top(), rows[i - 1].rect.bottom());
        const int top = int(std::ceil(rect.top())), bottom = int(rect.bottom()) - 1;
        const int left = int(std::ceil(rect.left())), right = int(rect.right()) - 1;
        const int middle = int(rect.center().y());
        // The sample in the right part of the row, at its middle.
        int sample = 0, greenish = 0;
        for (int x = left + (right - left) * 2 / 3; x <= right; ++x) {
            const QRgb p = image.pixel(x, middle);
            sample += p == colors[i];
            greenish += qGreen(p) > qRed(p) + 30 && qGreen(p) > qBlue(p) + 30;
        }
        // The formula in the rest: its darkest pixel.
        int darkest = 255;
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x < left + (right - left) * 2 / 3; ++x)
                darkest = std::min(darkest, qGray(image.pixel(x, y)));
        }
        if (i == 1) {
            QCOMPARE(sample, 0);
            QVERIFY(greenish > 10);
            QVERIFY2(darkest > 110 && darkest < 200, qPrintable(QString::number(darkest)));
        } else {
            QVERIFY2(sample > 10, qPrintable(QString::number(sample)));
            QVERIFY2(darkest < 60, qPrintable(QString::number(darkest)));
        }
        // The chosen row's highlight, where no ink is.
        const QRgb corner = image.pixel(left + 1, top + 1);
        if (i == 2) {
            QVERIFY2(qBlue(corner) > qRed(corner) + 20, qPrintable(at(left + 1, top + 1, corner)));
        } else {
            QVERIFY2(grey(corner, 3), qPrintable(at(left + 1, top + 1, corner)));
        }
    }
    // Nothing of the legend below its last row.
    const QRectF& last = rows.back().rect;
    for (int x = int(last.left()); x < int(last.right()); ++x)
        QCOMPARE(image.pixel(x, int(last.bottom()) + 8), kWhite);
}

void TestRenderer::legendRowsOnlyWithALegend() {
    scene::Scene s = frameScene(300, 200, 150, 100, 40, Qt::white);
    addCurve(s, {}, Qt::red, 1, "س", false);
    QVERIFY(scene::legendRows(s).empty());  // no curve is visible
    addCurve(s, {}, kBlue);
    QCOMPARE(scene::legendRows(s).size(), std::size_t(2));
    s.options.legend = false;
    QVERIFY(scene::legendRows(s).empty());
}

void TestRenderer::legendFormulasReadAsOnTheScreen_data() {
    QTest::addColumn<QString>("typed");
    // Whether a left-to-right paragraph would show it otherwise: a formula that starts with
    // an Arabic letter reads the same in either.
    QTest::addColumn<bool>("directionMatters");
    QTest::newRow("numbers and operators: 1+3^2") << QStringLiteral("2^3+1") << true;
    QTest::newRow("a division") << QStringLiteral("1\\س") << true;
    QTest::newRow("a function and a number") << QStringLiteral("جـا(س)+2") << false;
    QTest::newRow("a power, a division and a difference") << QStringLiteral("س^2\\4-1") << false;
}

// The legend's formula has the shape the window's right-to-left text gives it, not the one
// a left-to-right paragraph would.
void TestRenderer::legendFormulasReadAsOnTheScreen() {
    QFETCH(QString, typed);
    QFETCH(bool, directionMatters);
    scene::Scene s = frameScene(300, 100, -50, -50, 40, Qt::white);
    s.options.axisNumbers = false;
    s.options.gridLines = false;
    addCurve(s, {}, Qt::red, 1, typed.toUtf8().constData());
    const std::vector<scene::LegendRow> rows = scene::legendRows(s);
    QCOMPARE(rows.size(), std::size_t(1));
    const QRect text = rows[0].rect.toAlignedRect().adjusted(2, 1, -40, -1);
    const InkShape legend = inkShape(render(s), text);
    const QRect whole(0, 0, 300, 40);
    const double rightToLeft =
        sameShape(legend, inkShape(drawnAsText(typed, Qt::RightToLeft), whole));
    const double leftToRight =
        sameShape(legend, inkShape(drawnAsText(typed, Qt::LeftToRight), whole));
    // The same letters in the same places: nearly every inked pixel has its match within a
    // pixel; in the other order far fewer do.
    QVERIFY2(rightToLeft >= 0.85, qPrintable(QString::number(rightToLeft)));
    if (directionMatters) {
        QVERIFY2(leftToRight < 0.7 && rightToLeft - leftToRight > 0.25,
                 qPrintable(QStringLiteral("%1 %2").arg(rightToLeft).arg(leftToRight)));
    }
}

// A white page, black ink, the picture left out, every curve black: the first solid, the
// second dashed, in the legend too.
void TestRenderer::blackOnWhite() {
    scene::Scene s = frameScene(300, 200, 150, 100, 40, kBlue);
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    s.background = picture;
    s.options.blackOnWhite = true;
    s.options.gridLines = false;
    addCurve(s, {horizontal(140.5, 0, 300)}, Qt::red, 2, "س");
    addCurve(s, {horizontal(170.5, 0, 300)}, QColor(0, 160, 0), 2, "س^2");
    const QImage image = render(s);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            QVERIFY2(grey(image.pixel(x, y), 3), qPrintable(at(x, y, image.pixel(x, y))));
    }
    QCOMPARE(image.pixel(5, 5), kWhite);
    QCOMPARE(image.pixel(20, 100), 0xff000000u);
    // Counts the dark runs along a row between two columns.
    const auto darkRuns = [&](int y, int from, int to) {
        int runs = 0;
        bool inRun = false;
        for (int x = from; x < to; ++x) {
            const bool dark = qGray(image.pixel(x, y)) < 90;
            runs += dark && !inRun;
            inRun = dark;
        }
        return runs;
    };
    QCOMPARE(darkRuns(140, 10, 140), 1);
    QVERIFY(darkRuns(170, 10, 140) >= 5);
    const std::vector<scene::LegendRow> rows = scene::legendRows(s);
    QCOMPARE(rows.size(), std::size_t(2));
    const auto sampleRuns = [&](const QRectF& row) {
        const int middle = int(row.center().y());
        return darkRuns(middle, int(row.right()) - 34, int(row.right()));
    };
    QCOMPARE(sampleRuns(rows[0].rect), 1);
    QVERIFY(sampleRuns(rows[1].rect) >= 2);
}

void TestRenderer::curvesWithoutLinesAreNotPainted_data() {
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("withPath");
    QTest::addColumn<bool>("inPaths");
    QTest::newRow("hidden, its lines still kept") << false << true << true;
    QTest::newRow("no lines") << true << false << true;
    QTest::newRow("fewer paths than curves") << true << true << false;
}

void TestRenderer::curvesWithoutLinesAreNotPainted() {
    QFETCH(bool, visible);
    QFETCH(bool, withPath);
    QFETCH(bool, inPaths);
    scene::Scene s = curvesOnly(100, 60);
    addCurve(s, {horizontal(20.5, 0, 100)}, kBlue, 2);
    addCurve(s, {horizontal(40.5, 0, 100)}, Qt::red, 2, "س", visible);
    if (!withPath) s.paths.back() = nullptr;
    if (!inPaths) s.paths.pop_back();
    for (const QImage& image :
         {render(s), painted(blank(s, 1, Qt::white), 1, Scaling::PainterScale,
                             [&](QPainter& p) { scene::paintCurvePart(p, s, 1, 0, 100); })}) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                QVERIFY(qRed(image.pixel(x, y)) < 200 || grey(image.pixel(x, y)));
        }
    }
    QCOMPARE(render(s).pixel(50, 20), kBlue.rgb());
}

void TestRenderer::pointsNotFiniteNeverCrossTheArea_data() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    QTest::addColumn<QPointF>("bad");
    QTest::newRow("not a number") << QPointF(nan, nan);
    QTest::newRow("y not a number") << QPointF(150, nan);
    QTest::newRow("y infinite") << QPointF(150, infinity);
    QTest::newRow("x infinite below") << QPointF(-infinity, 50);
    QTest::newRow("y beyond any device") << QPointF(25, 1e300);
    QTest::newRow("y far the other way") << QPointF(25, -1e300);
}

// A line from (10, 50) to (20, 50), a point that is not finite (or is absurdly far), then on
// from (300, 50): the two ends are painted, nothing in between.
void TestRenderer::pointsNotFiniteNeverCrossTheArea() {
    QFETCH(QPointF, bad);
    scene::Scene s = curvesOnly(320, 100);
    addCurve(s,
             {QPolygonF{QPointF(10, 50.5), QPointF(20, 50.5), bad, QPointF(300, 50.5),
                        QPointF(310, 50.5)}},
             Qt::red, 3);
    for (const QImage& image :
         {render(s), painted(blank(s, 1, Qt::white), 1, Scaling::PainterScale,
                             [&](QPainter& p) { scene::paintCurvePart(p, s, 0, 0, 320); })}) {
        QCOMPARE(image.pixel(15, 50), kRed);
        QCOMPARE(image.pixel(305, 50), kRed);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 40; x < 280; ++x) QCOMPARE(image.pixel(x, y), kWhite);
        }
    }
}

void TestRenderer::specialPoints_data() {
    QTest::addColumn<bool>("option");
    QTest::addColumn<bool>("chosenVisible");
    QTest::addColumn<double>("x");
    QTest::addColumn<bool>("shown");
    QTest::newRow("shown") << true << true << 1.0 << true;
    QTest::newRow("switched off") << false << true << 1.0 << false;
    QTest::newRow("its curve hidden") << true << false << 1.0 << false;
    QTest::newRow("outside the area") << true << true << 40.0 << false;
}

// A diamond, white inside with a dark outline, at the chosen curve's point (1, 1).
void TestRenderer::specialPoints() {
    QFETCH(bool, option);
    QFETCH(bool, chosenVisible);
    QFETCH(double, x);
    QFETCH(bool, shown);
    scene::Scene s = frameScene(200, 150, 100, 75, 40, kBlue);
    s.options.gridLines = false;
    s.options.legend = false;
    s.options.specialPoints = option;
    addCurve(s, {}, Qt::red, 1, "س", chosenVisible);
    s.chosenCurve = 0;
    s.specialPoints = {{plotting::SpecialPoint::Kind::Maximum, x, 1.0}};
    const QImage image = render(s);
    int whitish = 0, dark = 0;
    for (int y = 28; y <= 43; ++y) {
        for (int px = 133; px <= 148; ++px) {
            const QRgb p = image.pixel(px, y);
            whitish += qRed(p) > 200 && qGreen(p) > 200;
            dark += qGray(p) < 60 && qBlue(p) < 120;
        }
    }
    if (shown) {
        QVERIFY2(whitish >= 15 && dark >= 8,
                 qPrintable(QStringLiteral("%1 %2").arg(whitish).arg(dark)));
        const QRgb centre = image.pixel(140, 35);
        QVERIFY(qRed(centre) > 200 && qGreen(centre) > 200);
    } else {
        QCOMPARE(whitish + dark, 0);
    }
}

QTEST_MAIN(TestRenderer)
#include "tst_renderer.moc"
