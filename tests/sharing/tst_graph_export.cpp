// SPDX-License-Identifier: GPL-3.0-or-later

// Exports drawn as vectors from the list of curves: the SVG's polylines go through exactly
// the tracer's samples, the PDF shows the curve where the PNG does and keeps its text as
// text in an embedded font, and each format has the size asked for.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <cmath>

#include "plotting/curve_samples.h"
#include "plotting/tracer.h"
#include "sharing/graph_picture.h"
#include "tests/plotting/scene.h"
#include "toolkit/codepage.h"
#include "toolkit/error.h"
#include "toolkit/formula_display.h"

namespace {

class NoPause : public plotting::TraceHost {
public:
    void pause(std::chrono::microseconds) override {}
    void handleInput() override {}
};

const QColor kCurveColor(255, 0, 0);

struct Case {
    const char* formula;
    formula::Arithmetic arithmetic;
    bool mirror;
    bool integerPart;
    int width, height, originX, originY, unit;
};

plotting::Curve curveOf(const Case& c) {
    plotting::Curve curve;
    curve.typed = formula::cp1256FromUtf8(c.formula);
    curve.coded = test::codedFormula(c.formula);
    curve.line = kCurveColor;
    curve.arithmetic = c.arithmetic;
    curve.mirror = c.mirror;
    curve.integerPart = c.integerPart;
    return curve;
}

// The samples the tracer takes for the case, drawing on surfaces as the window does.
std::vector<plotting::TraceSample> tracerSamples(const Case& c, const plotting::Curve& curve) {
    test::Scene scene(c.width, c.height, c.originX, c.originY, c.unit, c.unit);
    plotting::TraceOptions options;
    options.arithmetic = c.arithmetic;
    options.IntegerPartOnly = c.integerPart;
    toolkit::SpinModel Countx(2, 240, 5, c.unit), CountY(2, 240, 5, c.unit);
    formula::CollectingReporter reporter;
    NoPause host;
    plotting::CurveTracer tracer(scene.frame, options, scene.surfaces, Countx, CountY, reporter,
                                 host);
    tracer.DrawFunction(curve.coded, curve.mirror ? 2 : 1);
    return tracer.samples();
}

// The points of every polyline stroked in `stroke`, and the SVG's view box.
struct ParsedSvg {
    QString viewBox;
    std::vector<QPolygonF> lines;
    QStringList texts;
    QStringList fontFamilies;
};

ParsedSvg parseSvg(const QByteArray& svg, const QColor& stroke) {
    ParsedSvg parsed;
    QXmlStreamReader xml(svg);
    std::vector<QString> strokes{QString()};
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QXmlStreamAttributes a = xml.attributes();
            const QString own = a.value(QLatin1String("stroke")).toString();
            strokes.push_back(own.isEmpty() ? strokes.back() : own);
            if (xml.name() == QLatin1String("svg")) parsed.viewBox = a.value(QLatin1String("viewBox")).toString();
            if (xml.name() == QLatin1String("polyline") &&
                QColor::fromString(strokes.back()) == stroke) {
                QPolygonF line;
                for (const QString& pair : a.value(QLatin1String("points")).toString().split(
                         QLatin1Char(' '), Qt::SkipEmptyParts)) {
                    const QStringList xy = pair.split(QLatin1Char(','));
                    line << QPointF(xy.value(0).toDouble(), xy.value(1).toDouble());
                }
                parsed.lines.push_back(line);
            }
            if (xml.name() == QLatin1String("text")) {
                parsed.fontFamilies << a.value(QLatin1String("font-family")).toString();
                parsed.texts << xml.readElementText();
                strokes.pop_back();
            }
        } else if (xml.isEndElement()) {
            strokes.pop_back();
        }
    }
    if (xml.hasError()) qWarning("SVG: %s", qPrintable(xml.errorString()));
    return parsed;
}

bool strictlyInside(QPointF p, int width, int height) {
    return p.x() > 0 && p.x() < width && p.y() > 0 && p.y() < height;
}

// Runs a poppler tool; its standard output.
QByteArray poppler(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
    return process.readAllStandardOutput();
}

bool reddish(QRgb p) { return qRed(p) > 160 && qGreen(p) < 140 && qBlue(p) < 140; }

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

sharing::GraphScene worksheetScene(const char* formulaUtf8) {
    sharing::GraphScene scene;
    scene.frame.AreaWidth = 400;
    scene.frame.AreaHeight = 300;
    scene.frame.OriginX = 200;
    scene.frame.OriginY = 150;
    scene.frame.LineColor = Qt::black;
    scene.frame.BackColor = Qt::white;
    scene.curves.push_back(curveOf({formulaUtf8, formula::Arithmetic::Standard, false, false,
                                    400, 300, 200, 150, 40}));
    return scene;
}

}  // namespace

Q_DECLARE_METATYPE(Case)

class TestGraphExport : public QObject {
    Q_OBJECT

private slots:
    void svgLinesAreTheTracerSamples_data();
    void svgLinesAreTheTracerSamples();
    void svgTextIsArabicText();
    void pdfShowsTheCurveWherePngDoes();
    void sizes();
    void sizesOutsideTheLimitsAreRefused_data();
    void sizesOutsideTheLimitsAreRefused();
    void failedWriteLeavesTheOldFile();
};

void TestGraphExport::svgLinesAreTheTracerSamples_data() {
    QTest::addColumn<Case>("c");
    using A = formula::Arithmetic;
    QTest::newRow("sine, first version") << Case{"جـا(س)", A::Legacy, false, false, 400, 300, 200, 150, 40};
    QTest::newRow("tangent: poles break the line, far samples cut at the edge")
        << Case{"ظـا(س)", A::Standard, false, false, 400, 300, 200, 150, 40};
    QTest::newRow("reciprocal with its mirror, origin near a corner")
        << Case{"1\\س", A::Standard, true, false, 300, 200, 40, 170, 25};
    QTest::newRow("square root: undefined half")
        << Case{"جذر(س)", A::Standard, false, false, 300, 200, 150, 100, 30};
    QTest::newRow("whole part: horizontal steps")
        << Case{"س\\2", A::Standard, false, true, 400, 300, 200, 150, 40};
    QTest::newRow("parabola, first version, whole part, mirror")
        << Case{"1-س^2", A::Legacy, true, true, 320, 240, 160, 120, 35};
}

// Every polyline point inside the area is a point the tracer's pen goes through, in the
// pen's order, at the pixel's centre; every other point lies on the area's edge.
void TestGraphExport::svgLinesAreTheTracerSamples() {
    QFETCH(Case, c);
    const plotting::Curve curve = curveOf(c);
    QVERIFY(!curve.coded.empty());
    sharing::GraphScene scene;
    scene.frame.AreaWidth = c.width;
    scene.frame.AreaHeight = c.height;
    scene.frame.OriginX = c.originX;
    scene.frame.OriginY = c.originY;
    scene.frame.UnitX = scene.frame.UnitY = c.unit;
    scene.curves = {curve};
    const ParsedSvg svg = parseSvg(sharing::svgOf(scene), kCurveColor);
    QCOMPARE(svg.viewBox, QStringLiteral("0 0 %1 %2").arg(c.width).arg(c.height));
    QVERIFY(!svg.lines.empty());

    std::vector<QPointF> expected;
    for (const plotting::PenRun& run :
         plotting::penRuns(tracerSamples(c, curve), c.mirror, c.integerPart)) {
        for (const QPoint& p : run) {
            const QPointF centre = QPointF(p) + QPointF(0.5, 0.5);
            if (strictlyInside(centre, c.width, c.height)) expected.push_back(centre);
        }
    }
    std::vector<QPointF> actual;
    for (const QPolygonF& line : svg.lines) {
        for (const QPointF& p : line) {
            QVERIFY2(p.x() >= 0 && p.x() <= c.width && p.y() >= 0 && p.y() <= c.height,
                     qPrintable(QStringLiteral("(%1, %2) outside").arg(p.x()).arg(p.y())));
            if (strictlyInside(p, c.width, c.height)) actual.push_back(p);
        }
    }
    QCOMPARE(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (actual[i] != expected[i]) {
            QFAIL(qPrintable(QStringLiteral("point %1: (%2, %3), the pen's (%4, %5)")
                                 .arg(i).arg(actual[i].x()).arg(actual[i].y())
                                 .arg(expected[i].x()).arg(expected[i].y())));
        }
    }
    // A line is never drawn across a gap or a pole: consecutive points of one polyline are
    // neighbouring columns (or the same column, for a step's start a column back: two).
    for (const QPolygonF& line : svg.lines) {
        for (int i = 1; i < line.size(); ++i) QVERIFY(std::abs(line[i].x() - line[i - 1].x()) <= 2.0);
    }
}

void TestGraphExport::svgTextIsArabicText() {
    const sharing::GraphScene scene = worksheetScene("جـا(س)");
    const ParsedSvg svg = parseSvg(sharing::svgOf(scene), kCurveColor);
    // The legend's formula is one text in logical order; the numbers are texts too.
    QVERIFY2(svg.texts.contains(QStringLiteral("جـا(س)")), qPrintable(svg.texts.join(QLatin1Char('|'))));
    QVERIFY(svg.texts.contains(QStringLiteral("-1")));
    QVERIFY(!svg.fontFamilies.isEmpty());
    for (const QString& family : svg.fontFamilies) QVERIFY(family.contains(QLatin1String("Amiri")));
}

// The PDF page, rasterised at the area's own resolution, has the curve's pixels where the
// PNG export has them (within two pixels: the two rasterisers smooth differently), and its
// font is embedded with its text searchable.
void TestGraphExport::pdfShowsTheCurveWherePngDoes() {
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty(),
             "poppler-utils is needed (tools/install-deps test)");
    QTemporaryDir dir;
    const sharing::GraphScene scene = worksheetScene("جـا(س)");
    const QString pdf = dir.filePath(QStringLiteral("graph.pdf"));
    sharing::writeExport(pdf, sharing::pdfOf(scene));
    poppler(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"),
                                         QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                         pdf, dir.filePath(QStringLiteral("page"))});
    const QImage page(dir.filePath(QStringLiteral("page.png")));
    const QImage png = sharing::pngImageOf(scene);
    QCOMPARE(png.size(), QSize(400, 300));
    QVERIFY2(std::abs(page.width() - 400) <= 1 && std::abs(page.height() - 300) <= 1,
             qPrintable(QStringLiteral("%1 x %2").arg(page.width()).arg(page.height())));
    int red = 0;
    for (int y = 0; y < png.height(); ++y) {
        for (int x = 0; x < png.width(); ++x) {
            if (reddish(png.pixel(x, y))) {
                ++red;
                QVERIFY2(redNear(page, x, y, 2), qPrintable(QStringLiteral("PNG (%1, %2)").arg(x).arg(y)));
            }
            if (reddish(page.pixel(std::min(x, page.width() - 1), std::min(y, page.height() - 1)))) {
                QVERIFY2(redNear(png, x, y, 2), qPrintable(QStringLiteral("PDF (%1, %2)").arg(x).arg(y)));
            }
        }
    }
    QVERIFY(red > 400);  // the sine crosses the whole width

    const QString fonts = QString::fromUtf8(poppler(QStringLiteral("pdffonts"), {pdf}));
    const QStringList amiri = fonts.split(QLatin1Char('\n')).filter(QLatin1String("Amiri"));
    QVERIFY2(!amiri.isEmpty(), qPrintable(fonts));
    for (const QString& line : amiri) QVERIFY2(line.contains(QLatin1String(" yes ")), qPrintable(line));
    const QString text = QString::fromUtf8(poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
    // The formula and the numbers are text in the page. (Qt's PDF writer maps back to
    // characters only the glyphs the font's character map names: letters in their joined
    // forms, as ج and ا of جـا, are drawn but not found by a search.)
    QVERIFY2(text.contains(QStringLiteral("(س)")) || text.contains(QStringLiteral(")س(")),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("-1")));
}

void TestGraphExport::sizes() {
    sharing::GraphScene scene = worksheetScene("س");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("paper.pdf"));
    sharing::writeExport(pdf, sharing::exportBytes(scene, sharing::ExportFormat::Pdf, {10.0, {}}));
    const QString facts = QString::fromUtf8(poppler(QStringLiteral("pdfinfo"), {pdf}));
    // 10 cm by 7.5 cm: 283.46 by 212.6 points, which Qt rounds to whole points.
    QVERIFY2(facts.contains(QRegularExpression(QStringLiteral("Page size:\\s+283(\\.\\d+)? x 21[23](\\.\\d+)? pts"))),
             qPrintable(facts));
    QImage png;
    QVERIFY(png.loadFromData(sharing::exportBytes(scene, sharing::ExportFormat::Png, {{}, 800}), "PNG"));
    QCOMPARE(png.size(), QSize(800, 600));
    QCOMPARE(sharing::exportFormatOf(QStringLiteral("a.SVG")), std::optional(sharing::ExportFormat::Svg));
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
    const sharing::GraphScene scene = worksheetScene("س");
    sharing::ExportSize size;
    if (format == 1) size.paperWidthCm = width;
    if (format == 2) size.pixelWidth = static_cast<int>(width);
    const auto kind = format == 1 ? sharing::ExportFormat::Pdf : sharing::ExportFormat::Png;
    if (refused) {
        QVERIFY_THROWS_EXCEPTION(toolkit::ToolkitError, sharing::exportBytes(scene, kind, size));
    } else {
        QVERIFY(!sharing::exportBytes(scene, kind, size).isEmpty());
    }
}

// The safe writer: a missing folder or a folder standing where the file should be raises,
// and nothing is left in the way.
void TestGraphExport::failedWriteLeavesTheOldFile() {
    QTemporaryDir dir;
    const sharing::GraphScene scene = worksheetScene("س");
    const QByteArray svg = sharing::svgOf(scene);
    QVERIFY_THROWS_EXCEPTION(toolkit::ToolkitError,
                             sharing::writeExport(dir.filePath(QStringLiteral("absent/a.svg")), svg));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken.svg")));
    QVERIFY_THROWS_EXCEPTION(toolkit::ToolkitError,
                             sharing::writeExport(dir.filePath(QStringLiteral("taken.svg")), svg));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("taken.svg"))).isDir());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

QTEST_MAIN(TestGraphExport)
#include "tst_graph_export.moc"
