// SPDX-License-Identifier: GPL-3.0-or-later

// A curve's samples as data: the same columns and rows the tracer takes, and the lines its
// pen draws through them, for formulas of both arithmetics, the mirror pass and whole parts.
#include <QTest>

#include "plotting/curve_samples.h"
#include "plotting/tracer.h"
#include "scene.h"

using plotting::TraceSample;

namespace {

// Both overrides return at once, so the trace runs to its last column with no wait and no input
// that could stop it midway.
class NoPause : public plotting::TraceHost {
public:
    void pause(std::chrono::microseconds) override {}
    void handleInput() override {}
};

// The rows below fill this by position, so reordering or inserting a field silently shifts their
// values, the six trailing ints above all.
struct Case {
    const char* formula;
    formula::Arithmetic arithmetic;
    bool mirror;
    bool integerPart;
    int width, height, originX, originY, unitX, unitY;
};

}  // namespace

// The macro has to stand at global scope, outside the unnamed namespace, and lets QTest carry a
// Case through a data column.
Q_DECLARE_METATYPE(Case)

class TestCurveSamples : public QObject {
    Q_OBJECT

private slots:
    void sameAsTheTracer_data();
    void sameAsTheTracer();
};

void TestCurveSamples::sameAsTheTracer_data() {
    QTest::addColumn<Case>("c");
    using A = formula::Arithmetic;
    QTest::newRow("sine, first version") << Case{"جـا(س)", A::Legacy, false, false, 200, 150, 100, 75, 40, 40};
    // The origin lies 30 pixels left of the area and below its 160 rows, so column 0 is already at
    // x = 30 / 25 = 1.2 and the y axis is out of sight.
    QTest::newRow("sine, standard, origin off the area")
        << Case{"جـا(س)", A::Standard, false, false, 240, 160, -30, 200, 25, 60};
    QTest::newRow("tangent with poles") << Case{"ظـا(س)", A::Standard, false, false, 400, 300, 200, 150, 40, 40};
    // One column is 1/40 of a unit, so y changes by 25 units, or 25 * 40 = 1000 pixels, between
    // neighbours: more than three times the area's height.
    QTest::newRow("steep line through the area")
        << Case{"1000*س", A::Standard, false, false, 400, 300, 200, 150, 40, 40};
    QTest::newRow("reciprocal, first version, mirror")
        << Case{"1\\س", A::Legacy, true, false, 300, 200, 150, 100, 30, 30};
    QTest::newRow("square root with a gap, mirror")
        << Case{"جذر(س)", A::Standard, true, false, 300, 200, 150, 100, 40, 40};
    QTest::newRow("half x, whole part") << Case{"س\\2", A::Standard, false, true, 400, 300, 200, 150, 40, 40};
    QTest::newRow("parabola, first version, whole part, mirror")
        << Case{"1-س^2", A::Legacy, true, true, 320, 240, 160, 120, 35, 20};
    // With the origin at column 20, the columns left of it have negative x, where a logarithm has
    // no real value.
    QTest::newRow("logarithm, standard, whole part, mirror")
        << Case{"لـغ(س)", A::Standard, true, true, 300, 300, 20, 150, 50, 50};
}

// The samples equal the tracer's, and the pen's lines through them paint exactly the
// tracer's pixels (apart from its grid dots, which are no part of the curve).
void TestCurveSamples::sameAsTheTracer() {
    QFETCH(Case, c);
    test::Scene traced(c.width, c.height, c.originX, c.originY, c.unitX, c.unitY);
    plotting::TraceOptions options;
    options.arithmetic = c.arithmetic;
    options.IntegerPartOnly = c.integerPart;
    toolkit::SpinModel Countx(2, 240, 5, c.unitX), CountY(2, 240, 5, c.unitY);
    formula::CollectingReporter reporter;
    NoPause host;
    plotting::CurveTracer tracer(traced.frame, options, traced.surfaces, Countx, CountY,
                                 reporter, host);
    const std::string coded = test::codedFormula(c.formula);
    QVERIFY(!coded.empty());
    tracer.DrawFunction(coded, c.mirror ? 2 : 1);

    // Every setting given to the tracer above must be repeated here, or the two sides would sample
    // different curves.
    plotting::Curve curve;
    curve.coded = coded;
    curve.arithmetic = c.arithmetic;
    curve.mirror = c.mirror;
    curve.integerPart = c.integerPart;
    const std::vector<TraceSample> samples = plotting::curveSamples(curve, traced.frame);
    QCOMPARE(samples.size(), tracer.samples().size());
    QVERIFY(samples == tracer.samples());

    test::Scene drawn(c.width, c.height, c.originX, c.originY, c.unitX, c.unitY);
    const auto runs = plotting::penRuns(samples, c.mirror, c.integerPart);
    QVERIFY(!runs.empty());
    drawn.surfaces.both([&](toolkit::Canvas& canvas) {
        canvas.setPenColor(drawn.frame.LineColor);
        for (const plotting::PenRun& run : runs) {
            // Each run starts with a move, so no line bridges the gap between two runs; front()
            // needs a run with at least one point.
            canvas.moveTo(run.front().x(), run.front().y());
            for (std::size_t i = 1; i < run.size(); ++i) canvas.lineTo(run[i].x(), run[i].y());
        }
    });
    int curvePixels = 0;
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            if (traced.isGridDot(x, y)) continue;
            const QRgb expected = traced.pictureImage.pixel(x, y);
            if (expected == test::kYellow) ++curvePixels;
            if (drawn.pictureImage.pixel(x, y) != expected) {
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) differs").arg(x).arg(y)));
            }
        }
    }
    // Two blank pictures would also match, so the traced one must hold at least 21 yellow pixels
    // outside the grid dots.
    QVERIFY(curvePixels > 20);
}

QTEST_MAIN(TestCurveSamples)
#include "tst_curve_samples.moc"
