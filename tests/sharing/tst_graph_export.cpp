// SPDX-License-Identifier: GPL-3.0-or-later

// Exports painted by the scene's renderer: the SVG's curve lines lie on the formula, its text
// is outlines that librsvg shows as Qt shows them, and its description holds the formulas; the
// PDF shows the curve where the PNG does and keeps its text searchable in the embedded Amiri;
// each format has the size asked for, and a failed write leaves nothing behind.
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QTransform>
#include <QXmlStreamReader>
#include <cmath>
#include <limits>

#include "formula/standard.h"
#include "plotting/curve_sampler.h"
#include "scene/renderer.h"
#include "sharing/graph_picture.h"
#include "tests/plotting/scene.h"
#include "toolkit/error.h"

namespace {

const QColor kCurveColor(255, 0, 0);

struct Case {
    const char* formula;
    bool mirror;
    bool integerPart;
    int width, height, originX, originY, unit;
};

plotting::Curve curveOf(const char* formulaUtf8, const QColor& color = kCurveColor) {
    plotting::Curve curve;
    curve.typed = formula::cp1256FromUtf8(formulaUtf8);
    curve.coded = test::codedFormula(formulaUtf8);
    curve.line = color;
    return curve;
}

scene::Scene frameScene(int width, int height, int originX, int originY, int unit) {
    scene::Scene s;
    s.frame.AreaWidth = width;
    s.frame.AreaHeight = height;
    s.frame.OriginX = originX;
    s.frame.OriginY = originY;
    s.frame.UnitX = s.frame.UnitY = unit;
    s.frame.LineColor = Qt::black;
    s.frame.BackColor = Qt::white;
    return s;
}

scene::Scene worksheetScene(const char* formulaUtf8) {
    scene::Scene s = frameScene(400, 300, 200, 150, 40);
    s.curves.push_back(curveOf(formulaUtf8));
    return s;
}

// What an SVG holds: its view box and description, the lines stroked in one colour (mapped
// through the transforms of the groups around them, in the area's coordinates, each point
// with its text as written), the paths filled in another, and how many <text> elements.
struct ParsedSvg {
    QString viewBox;
    QString description;
    std::vector<QPolygonF> lines;
    QStringList writtenPoints;
    int filledPaths = 0;
    int texts = 0;
    bool wellFormed = false;
};

QTransform transformOf(const QString& attribute) {
    static const QRegularExpression matrix(QStringLiteral("matrix\\(([^)]*)\\)"));
    const QRegularExpressionMatch match = matrix.match(attribute);
    if (!match.hasMatch()) return {};
    const QStringList m = match.captured(1).split(QLatin1Char(','));
    if (m.size() != 6) return {};
    return QTransform(m[0].toDouble(), m[1].toDouble(), m[2].toDouble(), m[3].toDouble(),
                      m[4].toDouble(), m[5].toDouble());
}

// The points of a polyline's "x,y x,y" or of a path's "M x,y L x,y ..." (the commands
// QSvgGenerator writes for lines).
std::vector<std::pair<QPointF, QString>> pointsOf(const QString& data) {
    std::vector<std::pair<QPointF, QString>> points;
    static const QRegularExpression pair(QStringLiteral("(-?[0-9.e+-]+)[ ,](-?[0-9.e+-]+)"));
    QRegularExpressionMatchIterator it = pair.globalMatch(data);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        points.emplace_back(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                            m.captured(0));
    }
    return points;
}

ParsedSvg parseSvg(const QByteArray& svg, const QColor& stroke, const QColor& fill) {
    ParsedSvg parsed;
    QXmlStreamReader xml(svg);
    struct Style {
        QString stroke, fill;
        QTransform transform;
    };
    std::vector<Style> styles{Style()};
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QXmlStreamAttributes a = xml.attributes();
            Style style = styles.back();
            if (a.hasAttribute(QLatin1String("stroke")))
                style.stroke = a.value(QLatin1String("stroke")).toString();
            if (a.hasAttribute(QLatin1String("fill")))
                style.fill = a.value(QLatin1String("fill")).toString();
            if (a.hasAttribute(QLatin1String("transform")))
                style.transform =
                    transformOf(a.value(QLatin1String("transform")).toString()) * style.transform;
            styles.push_back(style);
            const auto name = xml.name();
            if (name == QLatin1String("svg"))
                parsed.viewBox = a.value(QLatin1String("viewBox")).toString();
            if (name == QLatin1String("text")) ++parsed.texts;
            if (name == QLatin1String("desc")) {
                parsed.description = xml.readElementText();
                styles.pop_back();
                continue;
            }
            const bool polyline = name == QLatin1String("polyline");
            const bool path = name == QLatin1String("path");
            if ((polyline || path) && QColor::fromString(style.stroke) == stroke &&
                (style.fill.isEmpty() || style.fill == QLatin1String("none"))) {
                QPolygonF line;
                for (const auto& [p, text] :
                     pointsOf(a.value(QLatin1String(polyline ? "points" : "d")).toString())) {
                    line << style.transform.map(p);
                    parsed.writtenPoints << text;
                }
                parsed.lines.push_back(line);
            }
            if (path && style.fill != QLatin1String("none") &&
                QColor::fromString(style.fill) == fill)
                ++parsed.filledPaths;
        } else if (xml.isEndElement()) {
            styles.pop_back();
        }
    }
    parsed.wellFormed = !xml.hasError();
    if (xml.hasError()) qWarning("SVG: %s", qPrintable(xml.errorString()));
    return parsed;
}

// Runs a tool; its standard output, empty when it failed.
QByteArray run(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
    return process.readAllStandardOutput();
}

bool reddish(QRgb p) {
    return qRed(p) > 160 && qGreen(p) < 140 && qBlue(p) < 140;
}

// Whether a reddish pixel lies within `reach` pixels of (x, y).
bool redNear(const QImage& image, int x, int y, int reach) {
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint p(x + dx, y + dy);
            if (image.rect().contains(p) && reddish(image.pixel(p))) return true;
        }
    }
    return false;
}

// The blocks of `block` × `block` pixels of `rect` that hold a dark pixel.
QList<bool> inkBlocks(const QImage& image, const QRect& rect, int block) {
    QList<bool> blocks;
    for (int by = rect.top(); by + block <= rect.bottom() + 1; by += block) {
        for (int bx = rect.left(); bx + block <= rect.right() + 1; bx += block) {
            bool inked = false;
            for (int y = by; y < by + block && !inked; ++y) {
                for (int x = bx; x < bx + block && !inked; ++x)
                    inked = qGray(image.pixel(x, y)) < 110;
            }
            blocks << inked;
        }
    }
    return blocks;
}

// How far two sets of blocks agree: shared inked blocks over the blocks inked in either.
double overlap(const QList<bool>& a, const QList<bool>& b) {
    int both = 0, either = 0;
    for (qsizetype i = 0; i < a.size() && i < b.size(); ++i) {
        both += a[i] && b[i];
        either += a[i] || b[i];
    }
    return either ? double(both) / either : 0.0;
}

// Of the inked pixels of each image in the rectangle, the share that has an inked pixel of
// the other within a pixel; the smaller of the two shares.
double nearInk(const QImage& a, const QImage& b, const QRect& rect) {
    const auto inked = [&](const QImage& image, int x, int y) {
        return image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 128;
    };
    const auto share = [&](const QImage& from, const QImage& to) {
        int all = 0, found = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                if (!inked(from, x, y)) continue;
                ++all;
                bool any = false;
                for (int dy = -1; dy <= 1 && !any; ++dy) {
                    for (int dx = -1; dx <= 1 && !any; ++dx) any = inked(to, x + dx, y + dy);
                }
                found += any;
            }
        }
        return all ? double(found) / all : 0.0;
    };
    return std::min(share(a, b), share(b, a));
}

QImage qtRendering(const QByteArray& svg, QSize size) {
    QSvgRenderer renderer(svg);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image;
}

}  // namespace

Q_DECLARE_METATYPE(Case)

class TestGraphExport : public QObject {
    Q_OBJECT

private slots:
    void svgCurveLinesLieOnTheFormula_data();
    void svgCurveLinesLieOnTheFormula();
    void svgTextIsOutlinesAndTheFormulasAreItsDescription();
    void svgDescriptionIsEscaped();
    void svgTextLooksTheSameInLibrsvgQtAndThePng();
    void hiddenCurvesAreLeftOut();
    void pdfShowsTheCurveWherePngDoesWithSearchableAmiriText();
    void sizes();
    void sizesOutsideTheLimitsAreRefused_data();
    void sizesOutsideTheLimitsAreRefused();
    void failedWriteLeavesTheOldFile();
};

void TestGraphExport::svgCurveLinesLieOnTheFormula_data() {
    QTest::addColumn<Case>("c");
    QTest::newRow("sine") << Case{"جـا(س)", false, false, 400, 300, 200, 150, 40};
    QTest::newRow("tangent: poles break the line")
        << Case{"ظـا(س)", false, false, 400, 300, 200, 150, 40};
    QTest::newRow("reciprocal with its mirror, origin near a corner")
        << Case{"1\\س", true, false, 300, 200, 40, 170, 25};
    QTest::newRow("square root: undefined half")
        << Case{"جذر(س)", false, false, 300, 200, 150, 100, 30};
    QTest::newRow("whole part: horizontal steps")
        << Case{"س\\2", false, true, 400, 300, 200, 150, 40};
    QTest::newRow("parabola at a small unit") << Case{"1-س^2", false, false, 320, 240, 160, 120, 7};
}

// Every point of the curve's lines inside the area, mapped back through the transform the
// SVG writes, lies on the formula (or its mirror image, or its whole part) within a hundredth
// of a pixel; no line jumps over a gap or a pole.
void TestGraphExport::svgCurveLinesLieOnTheFormula() {
    QFETCH(Case, c);
    scene::Scene s = frameScene(c.width, c.height, c.originX, c.originY, c.unit);
    plotting::Curve curve = curveOf(c.formula);
    QVERIFY(!curve.coded.empty());
    curve.mirror = c.mirror;
    curve.integerPart = c.integerPart;
    s.curves = {curve};
    s.options.legend = false;  // its sample is a line in the curve's colour too
    const ParsedSvg svg = parseSvg(sharing::svgOf(s), kCurveColor, Qt::black);
    QVERIFY(svg.wellFormed);
    QCOMPARE(svg.viewBox, QStringLiteral("0 0 %1 %2").arg(c.width).arg(c.height));
    QVERIFY(!svg.lines.empty());

    const formula::standard::Program program(curve.coded);
    const plotting::SampleView view = plotting::sampleViewOf(s.frame);
    int checked = 0;
    for (const QPolygonF& line : svg.lines) {
        for (int i = 0; i < line.size(); ++i) {
            const QPointF p = line[i];
            if (i > 0) QVERIFY(std::abs(p.x() - line[i - 1].x()) <= 2.0);
            if (!(p.x() > 0 && p.x() < c.width && p.y() > 0 && p.y() < c.height)) continue;
            // The file keeps the coordinates to a hundredth of a pixel or finer: a point
            // written at a jump (the end of a step of the whole part) lies on the curve at
            // an x within that rounding.
            double miss = std::numeric_limits<double>::infinity();
            for (const double dx : {0.0, -0.005, 0.005}) {
                const formula::standard::Value value =
                    program.evaluate(plotting::planeX(view, p.x() + dx));
                if (!value.defined()) continue;
                const double y = c.integerPart ? std::floor(value.value) : value.value;
                miss = std::min(miss, std::abs(p.y() - plotting::areaY(view, y)));
                if (c.mirror) miss = std::min(miss, std::abs(p.y() - plotting::areaY(view, -y)));
            }
            QVERIFY2(
                miss <= 0.01,
                qPrintable(QStringLiteral("(%1, %2) is %3 off").arg(p.x()).arg(p.y()).arg(miss)));
            ++checked;
        }
    }
    QVERIFY2(checked >= 50, qPrintable(QString::number(checked)));
}

// No <text> element: the numbers and the legend are outlines in the ink; the formulas, as
// typed, are the description, and the lines of a curve keep their fractions of a pixel.
void TestGraphExport::svgTextIsOutlinesAndTheFormulasAreItsDescription() {
    scene::Scene s = worksheetScene("جـا(س)");
    s.curves.push_back(curveOf("س^2+1", Qt::blue));
    const QByteArray bytes = sharing::svgOf(s);
    const ParsedSvg svg = parseSvg(bytes, kCurveColor, scene::inkOn(Qt::white));
    QVERIFY(svg.wellFormed);
    QCOMPARE(svg.texts, 0);
    QVERIFY(!bytes.contains("<text"));
    QVERIFY2(svg.filledPaths >= 10, qPrintable(QString::number(svg.filledPaths)));  // the numbers
    QCOMPARE(svg.description, QStringLiteral("جـا(س)\nس^2+1"));
    // The sine's points are written with their fractions: two decimals at least where the
    // value has them.
    static const QRegularExpression twoDecimals(QStringLiteral("\\.\\d\\d"));
    QVERIFY(svg.writtenPoints.filter(twoDecimals).size() > svg.writtenPoints.size() / 2);
}

// QSvgGenerator writes the description as it is given: a formula with XML's own characters
// (the checker would refuse them, a scene need not) still leaves a well-formed file.
void TestGraphExport::svgDescriptionIsEscaped() {
    scene::Scene s = worksheetScene("س");
    s.curves.front().typed = formula::cp1256FromUtf8("س<&>\"");
    const ParsedSvg svg = parseSvg(sharing::svgOf(s), kCurveColor, Qt::black);
    QVERIFY(svg.wellFormed);
    QCOMPARE(svg.description, QStringLiteral("س<&>\""));
}

// The legend's formulas rasterised by librsvg, by Qt's own SVG renderer and drawn as real text
// in the PNG: the same ink in the same places, so outlines keep the screen's right-to-left
// order and shaping.
void TestGraphExport::svgTextLooksTheSameInLibrsvgQtAndThePng() {
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("rsvg-convert")).isEmpty(),
             "librsvg2-bin is needed (tools/install-deps test)");
    scene::Scene s = worksheetScene("جـا(س)+2");
    s.curves.push_back(curveOf("لـغ(س)\\(س^2+1)", Qt::blue));
    s.options.gridLines = false;
    QTemporaryDir dir;
    const QString svgPath = dir.filePath(QStringLiteral("graph.svg"));
    const QByteArray svg = sharing::svgOf(s);
    sharing::writeExport(svgPath, svg);
    const QString rsvgPath = dir.filePath(QStringLiteral("rsvg.png"));
    run(QStringLiteral("rsvg-convert"),
        {QStringLiteral("-w"), QStringLiteral("400"), QStringLiteral("-h"), QStringLiteral("300"),
         QStringLiteral("-b"), QStringLiteral("white"), QStringLiteral("-o"), rsvgPath, svgPath});
    const QImage rsvg(rsvgPath);
    QCOMPARE(rsvg.size(), QSize(400, 300));
    const QImage qt = qtRendering(svg, QSize(400, 300));
    const QImage png = sharing::pngImageOf(s);

    const std::vector<scene::LegendRow> rows = scene::legendRows(s);
    QCOMPARE(rows.size(), std::size_t(2));
    for (const scene::LegendRow& row : rows) {
        // The formula's part of the row, left of its sample.
        const QRect text = row.rect.toAlignedRect().adjusted(2, 1, -44, -1);
        const QList<bool> fromRsvg = inkBlocks(rsvg, text, 3);
        const QList<bool> fromQt = inkBlocks(qt, text, 3);
        QVERIFY2(fromQt.count(true) > 15, qPrintable(QString::number(fromQt.count(true))));
        QVERIFY2(overlap(fromRsvg, fromQt) >= 0.9,
                 qPrintable(QString::number(overlap(fromRsvg, fromQt))));
        // The PNG lays each text at a whole pixel: each inked pixel of either has one of the
        // other within a pixel.
        const double fromPng = nearInk(png, qt, text);
        QVERIFY2(fromPng >= 0.85, qPrintable(QString::number(fromPng)));
    }
}

// A hidden curve is not in the picture, its legend or its description, and its special
// points are not marked; those of a visible chosen curve are.
void TestGraphExport::hiddenCurvesAreLeftOut() {
    scene::Scene s = worksheetScene("جـا(س)");
    s.curves.push_back(curveOf("س^2", Qt::blue));
    s.curves.back().visible = false;
    s.chosenCurve = 1;
    // Away from the curves, the axes and the grid: (260.5, 90.5) in the area.
    s.specialPoints = {{plotting::SpecialPoint::Kind::Minimum, 1.5, 1.5}};
    const QByteArray bytes = sharing::svgOf(s);
    QVERIFY(parseSvg(bytes, Qt::blue, Qt::black).lines.empty());
    QVERIFY(!parseSvg(bytes, kCurveColor, Qt::black).lines.empty());
    QCOMPARE(parseSvg(bytes, kCurveColor, Qt::black).description, QStringLiteral("جـا(س)"));
    const auto marked = [](const QImage& png) {
        int dark = 0;
        for (int y = 84; y <= 97; ++y) {
            for (int x = 254; x <= 267; ++x) dark += qGray(png.pixel(x, y)) < 128;
        }
        return dark > 6;
    };
    const QImage png = sharing::pngImageOf(s);
    for (int y = 0; y < png.height(); ++y) {
        for (int x = 0; x < png.width(); ++x) {
            const QRgb p = png.pixel(x, y);
            QVERIFY(!(qBlue(p) > qRed(p) + 60 && qBlue(p) > qGreen(p) + 60));
        }
    }
    QVERIFY(!marked(png));
    s.chosenCurve = 0;
    QVERIFY(marked(sharing::pngImageOf(s)));
}

// The PDF page, rasterised at the area's own resolution, has the curve's pixels where the
// PNG export has them (within two pixels: the two rasterisers smooth differently); its font
// is embedded and its text searchable, as real text.
void TestGraphExport::pdfShowsTheCurveWherePngDoesWithSearchableAmiriText() {
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty(),
             "poppler-utils is needed (tools/install-deps test)");
    QTemporaryDir dir;
    const scene::Scene s = worksheetScene("جـا(س)");
    const QString pdf = dir.filePath(QStringLiteral("graph.pdf"));
    sharing::writeExport(pdf, sharing::pdfOf(s));
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
         QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
    const QImage page(dir.filePath(QStringLiteral("page.png")));
    const QImage png = sharing::pngImageOf(s);
    QCOMPARE(png.size(), QSize(400, 300));
    QVERIFY2(std::abs(page.width() - 400) <= 1 && std::abs(page.height() - 300) <= 1,
             qPrintable(QStringLiteral("%1 x %2").arg(page.width()).arg(page.height())));
    int red = 0;
    for (int y = 0; y < png.height(); ++y) {
        for (int x = 0; x < png.width(); ++x) {
            if (reddish(png.pixel(x, y))) {
                ++red;
                QVERIFY2(redNear(page, x, y, 2),
                         qPrintable(QStringLiteral("PNG (%1, %2)").arg(x).arg(y)));
            }
            if (reddish(
                    page.pixel(std::min(x, page.width() - 1), std::min(y, page.height() - 1)))) {
                QVERIFY2(redNear(png, x, y, 2),
                         qPrintable(QStringLiteral("PDF (%1, %2)").arg(x).arg(y)));
            }
        }
    }
    QVERIFY(red > 400);  // the sine crosses the whole width

    const QString fonts = QString::fromUtf8(run(QStringLiteral("pdffonts"), {pdf}));
    const QStringList amiri = fonts.split(QLatin1Char('\n')).filter(QLatin1String("Amiri"));
    QVERIFY2(!amiri.isEmpty(), qPrintable(fonts));
    for (const QString& line : amiri)
        QVERIFY2(line.contains(QLatin1String(" yes ")), qPrintable(line));
    const QString text =
        QString::fromUtf8(run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
    // The formula and the numbers are text in the page. (Qt's PDF writer maps back to
    // characters only the glyphs the font's character map names: letters in their joined
    // forms, as ج and ا of جـا, are drawn but not found by a search.)
    QVERIFY2(text.contains(QStringLiteral("(س)")) || text.contains(QStringLiteral(")س(")),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("-1")));
}

void TestGraphExport::sizes() {
    const scene::Scene s = worksheetScene("س");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("paper.pdf"));
    sharing::writeExport(pdf, sharing::exportBytes(s, sharing::ExportFormat::Pdf, {10.0, {}}));
    const QString facts = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {pdf}));
    // 10 cm by 7.5 cm: 283.46 by 212.6 points, which Qt rounds to whole points.
    QVERIFY2(facts.contains(QRegularExpression(
                 QStringLiteral("Page size:\\s+283(\\.\\d+)? x 21[23](\\.\\d+)? pts"))),
             qPrintable(facts));
    QImage png;
    QVERIFY(
        png.loadFromData(sharing::exportBytes(s, sharing::ExportFormat::Png, {{}, 800}), "PNG"));
    QCOMPARE(png.size(), QSize(800, 600));
    QCOMPARE(sharing::exportFormatOf(QStringLiteral("a.SVG")),
             std::optional(sharing::ExportFormat::Svg));
    QCOMPARE(sharing::exportFormatOf(QStringLiteral("a.bmp")), std::nullopt);
}

void TestGraphExport::sizesOutsideTheLimitsAreRefused_data() {
    QTest::addColumn<int>("format");  // 1 PDF, 2 PNG
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("refused");
    QTest::newRow("paper at the smallest") << 1 << sharing::kMinimumPaperWidthCm << false;
    QTest::newRow("paper too narrow") << 1 << 1.9 << true;
    QTest::newRow("paper too wide") << 1 << 100.5 << true;
    QTest::newRow("paper not a number") << 1 << std::nan("") << true;
    QTest::newRow("picture at the smallest") << 2 << double(sharing::kMinimumPixelWidth) << false;
    QTest::newRow("picture too narrow") << 2 << 15.0 << true;
    QTest::newRow("picture too wide") << 2 << 8001.0 << true;
}

void TestGraphExport::sizesOutsideTheLimitsAreRefused() {
    QFETCH(int, format);
    QFETCH(double, width);
    QFETCH(bool, refused);
    const scene::Scene s = worksheetScene("س");
    sharing::ExportSize size;
    if (format == 1) size.paperWidthCm = width;
    if (format == 2) size.pixelWidth = static_cast<int>(width);
    const auto kind = format == 1 ? sharing::ExportFormat::Pdf : sharing::ExportFormat::Png;
    if (refused) {
        QVERIFY_THROWS_EXCEPTION(toolkit::ToolkitError, sharing::exportBytes(s, kind, size));
    } else {
        QVERIFY(!sharing::exportBytes(s, kind, size).isEmpty());
    }
}

// The safe writer: a missing folder or a folder standing where the file should be raises,
// and nothing is left in the way.
void TestGraphExport::failedWriteLeavesTheOldFile() {
    QTemporaryDir dir;
    const QByteArray svg = sharing::svgOf(worksheetScene("س"));
    QVERIFY_THROWS_EXCEPTION(
        toolkit::ToolkitError,
        sharing::writeExport(dir.filePath(QStringLiteral("absent/a.svg")), svg));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken.svg")));
    QVERIFY_THROWS_EXCEPTION(toolkit::ToolkitError,
                             sharing::writeExport(dir.filePath(QStringLiteral("taken.svg")), svg));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("taken.svg"))).isDir());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

QTEST_MAIN(TestGraphExport)
#include "tst_graph_export.moc"
