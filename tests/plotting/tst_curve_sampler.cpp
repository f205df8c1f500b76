// SPDX-License-Identifier: GPL-3.0-or-later

// The curve sampler's lines, checked against the formula itself (its plain evaluator, which
// walks the text): their points lie on the curve, they end where the formula's domain ends
// and where the curve leaves the margin, never join across a pole or a jump, and stay finite;
// columns where the curve oscillates faster than they can follow are drawn as their extent;
// the values worked out are kept across a pan.
#include <QTest>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "formula/checker.h"
#include "formula/compiled_formula.h"
#include "formula/notation.h"
#include "formula/reporter.h"
#include "formula/standard.h"
#include "plotting/curve_sampler.h"
#include "plotting/tracer.h"

using plotting::SampledCurve;
using plotting::SampleView;

Q_DECLARE_METATYPE(plotting::SampleView)

namespace {

constexpr double kPi = 3.14159265358979323846;
const SampleView kView{640, 480, 320, 240, 40, 40, 1.0};

SampleView viewOf(int width, int height, int originX, int originY, int unitX, int unitY,
                  double density = 1.0) {
    return {width, height, originX, originY, unitX, unitY, density};
}

// A typed formula as the draw command codes it; empty when the checker refuses it.
plotting::Curve curveOf(const QString& typed, bool mirror = false, bool whole = false,
                        formula::Arithmetic arithmetic = formula::Arithmetic::Standard) {
    std::string text = formula::cp1256FromUtf8(typed.toStdString());
    formula::correct(text);
    formula::CollectingReporter reporter;
    plotting::Curve curve;
    if (formula::FindError(text, curve.coded, reporter) || !reporter.boxes.empty()) {
        curve.coded.clear();
    }
    curve.mirror = mirror;
    curve.integerPart = whole;
    curve.arithmetic = arithmetic;
    return curve;
}

double topEdge() {
    return -plotting::kSampleMargin;
}
double bottomEdge(const SampleView& view) {
    return view.areaHeight + plotting::kSampleMargin;
}
bool onAnEdge(const SampleView& view, double Y, double tolerance) {
    return std::abs(Y - topEdge()) <= tolerance || std::abs(Y - bottomEdge(view)) <= tolerance;
}

// The row the curve is drawn at, in one pass (sign -1 for the mirror image), at the area's
// X: the formula's value, negated or not, or its whole part; nothing where it has none.
std::optional<double> rowAt(const plotting::Curve& curve, const SampleView& view, double X,
                            int sign) {
    const formula::standard::Value v =
        formula::standard::evaluatePlain(curve.coded, plotting::planeX(view, X));
    if (!v.defined()) return std::nullopt;
    const double value = v.value * sign;
    return plotting::areaY(view, curve.integerPart ? std::floor(value) : value);
}

// Whether a point lies within `tolerance` pixels of the curve drawn in a pass: the curve
// passes through the square of that half-width around it (straight above or below it, to
// the side where it is steep, or beside it where the point ends the formula's domain).
bool onPass(const plotting::Curve& curve, const SampleView& view, QPointF p, int sign,
            double tolerance) {
    const std::optional<double> row = rowAt(curve, view, p.x(), sign);
    if (row && std::abs(*row - p.y()) <= tolerance) return true;
    constexpr int kSteps = 20;
    std::optional<double> previous;
    for (int k = -kSteps; k <= kSteps; ++k) {
        const std::optional<double> r = rowAt(curve, view, p.x() + k * tolerance / kSteps, sign);
        if (r && std::abs(*r - p.y()) <= tolerance) return true;
        if (r && previous && (*previous - p.y()) * (*r - p.y()) <= 0) return true;
        previous = r;
    }
    return false;
}
bool onCurve(const plotting::Curve& curve, const SampleView& view, QPointF p,
             double tolerance = 0.01) {
    return onPass(curve, view, p, 1, tolerance) ||
           (curve.mirror && onPass(curve, view, p, -1, tolerance));
}

// Whether the segment from a to b follows the curve of some pass: halfway across, the curve
// has a value and lies between the ends' rows (give or take half a pixel for its bend). A
// segment drawn across a pole, a jump or a gap fails this.
bool followsCurve(const plotting::Curve& curve, const SampleView& view, QPointF a, QPointF b) {
    for (int sign : {1, -1}) {
        if (sign < 0 && !curve.mirror) break;
        const std::optional<double> row = rowAt(curve, view, (a.x() + b.x()) / 2, sign);
        if (row && std::min(a.y(), b.y()) - 0.5 <= *row && *row <= std::max(a.y(), b.y()) + 0.5) {
            return true;
        }
    }
    return false;
}

bool isExtent(const QPolygonF& line) {
    return line.size() == 2 && line[0].x() == line[1].x();
}

// What is wrong with lines that must be finite, lie within the area widened by the margin
// (their samples reach from half a pixel left of the area to half a pixel right of it) and
// have two points or more; empty when nothing is.
QString outOfBounds(const SampledCurve& out, const SampleView& view) {
    const double slack = 1e-9;
    for (const QPolygonF& line : out.lines) {
        if (line.size() < 2) return QStringLiteral("a line of %1 point(s)").arg(line.size());
        for (const QPointF& p : line) {
            if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || p.x() < -0.5 - slack ||
                p.x() > view.areaWidth + 0.5 + slack || p.y() < topEdge() - slack ||
                p.y() > bottomEdge(view) + slack) {
                return QStringLiteral("point (%1, %2)")
                    .arg(p.x(), 0, 'g', 17)
                    .arg(p.y(), 0, 'g', 17);
            }
        }
    }
    return {};
}

QString describe(QPointF p) {
    return QStringLiteral("(%1, %2)").arg(p.x(), 0, 'g', 12).arg(p.y(), 0, 'g', 12);
}

// The same lines, point for point, to within `tolerance` pixels.
QString differences(const SampledCurve& a, const SampledCurve& b, double tolerance) {
    if (a.lines.size() != b.lines.size()) {
        return QStringLiteral("%1 lines against %2").arg(a.lines.size()).arg(b.lines.size());
    }
    for (std::size_t i = 0; i < a.lines.size(); ++i) {
        if (a.lines[i].size() != b.lines[i].size()) {
            return QStringLiteral("line %1: %2 points against %3")
                .arg(i)
                .arg(a.lines[i].size())
                .arg(b.lines[i].size());
        }
        for (qsizetype j = 0; j < a.lines[i].size(); ++j) {
            const QPointF d = a.lines[i][j] - b.lines[i][j];
            if (std::abs(d.x()) > tolerance || std::abs(d.y()) > tolerance) {
                return QStringLiteral("line %1 point %2: %3 against %4")
                    .arg(i)
                    .arg(j)
                    .arg(describe(a.lines[i][j]), describe(b.lines[i][j]));
            }
        }
    }
    return {};
}

int eighthsOf(const SampleView& view) {
    return 8 * (view.areaWidth + 1) + 1;
}

}  // namespace

class TestCurveSampler : public QObject {
    Q_OBJECT

private slots:
    void pointsLieOnTheCurve_data();
    void pointsLieOnTheCurve();
    void linesEndWhereTheCurveDoes_data();
    void linesEndWhereTheCurveDoes();
    void polesAreNeverCrossed_data();
    void polesAreNeverCrossed();
    void wholePartStepsAreLeftOpen_data();
    void wholePartStepsAreLeftOpen();
    void overflowAndNaNStayOffTheLines_data();
    void overflowAndNaNStayOffTheLines();
    void wildCurvesStayWithinTheMargin_data();
    void wildCurvesStayWithinTheMargin();
    void fastOscillationIsDrawnAsExtents_data();
    void fastOscillationIsDrawnAsExtents();
    void oscillationCostsNoMoreThanItsEighths_data();
    void oscillationCostsNoMoreThanItsEighths();
    void summaryCountsTheColumns_data();
    void summaryCountsTheColumns();
    void mirrorPassIsTheNegatedCurve_data();
    void mirrorPassIsTheNegatedCurve();
    void samplesPerColumn_data();
    void samplesPerColumn();
    void panEvaluatesOnlyTheNewColumns_data();
    void panEvaluatesOnlyTheNewColumns();
    void newUnitOrDensityStartsAfresh_data();
    void newUnitOrDensityStartsAfresh();
    void legacyCurvesTakeOnePointAColumn_data();
    void legacyCurvesTakeOnePointAColumn();
    void simplifiedLinesKeepToTheCurve_data();
    void simplifiedLinesKeepToTheCurve();
};

void TestCurveSampler::pointsLieOnTheCurve_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<SampleView>("view");
    QTest::addColumn<bool>("mirror");
    QTest::newRow("sine") << "جـا(س)" << kView << false;
    QTest::newRow("sine and its mirror image") << "جـا(س)" << kView << true;
    QTest::newRow("sine on a fine screen")
        << "جـا(س)" << viewOf(640, 480, 320, 240, 40, 40, 2.0) << false;
    QTest::newRow("sine for a printer")
        << "جـا(س)" << viewOf(300, 200, 150, 100, 25, 25, 4.17) << false;
    QTest::newRow("parabola") << "2*س^2+3*س-1" << kView << false;
    QTest::newRow("long formula") << "جـا(2*س+1)*جتا(س\\3-(س-1)^2)+لـغ(جذر(س^2+(2*س-1)^2)+1)-3.75*س"
                                  << kView << false;
    QTest::newRow("long formula zoomed out")
        << "جـا(2*س+1)*جتا(س\\3-(س-1)^2)+لـغ(جذر(س^2+(2*س-1)^2)+1)-3.75*س"
        << viewOf(640, 480, 320, 240, 10, 10) << false;
    QTest::newRow("cubic zoomed out") << "س^3-4*س" << viewOf(640, 480, 320, 240, 5, 5) << false;
    QTest::newRow("exponential") << "يــ(س)" << kView << true;
    QTest::newRow("tangent, cut at the margin") << "ظـا(س)" << kView << false;
    QTest::newRow("logarithm") << "لـغ(س)" << viewOf(500, 400, 40, 200, 60, 30) << false;
    QTest::newRow("reciprocal") << "1\\س" << kView << true;
    QTest::newRow("steep line") << "1000*س" << kView << false;
    QTest::newRow("origin off the area")
        << "جـا(س)+8" << viewOf(640, 480, -900, 600, 25, 60) << false;
}

// Every point of the lines lies on the curve to within a hundredth of a pixel.
void TestCurveSampler::pointsLieOnTheCurve() {
    QFETCH(QString, formula);
    QFETCH(SampleView, view);
    QFETCH(bool, mirror);
    const plotting::Curve curve = curveOf(formula, mirror);
    QVERIFY(!curve.coded.empty());
    const SampledCurve out = plotting::sampleCurve(curve, view);
    QVERIFY(!out.lines.empty());
    const QString bad = outOfBounds(out, view);
    QVERIFY2(bad.isEmpty(), qPrintable(bad));
    for (const QPolygonF& line : out.lines) {
        for (const QPointF& p : line) QVERIFY2(onCurve(curve, view, p), qPrintable(describe(p)));
    }
}

void TestCurveSampler::linesEndWhereTheCurveDoes_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<SampleView>("view");
    // The first and last points of each line, in order.
    QTest::addColumn<QPolygonF>("ends");
    QTest::addColumn<double>("tolerance");
    using plotting::areaX;
    using plotting::areaY;
    using plotting::planeX;
    const SampleView v = kView;
    const double left = -0.5;
    const double right = v.areaWidth + 0.5;
    const auto at = [&](double x, double y) { return QPointF(areaX(v, x), areaY(v, y)); };
    // The plane's y of the margin's edges.
    const double yTop = (v.originY + 0.5 - topEdge()) / v.unitY;
    const double yBottom = (v.originY + 0.5 - bottomEdge(v)) / v.unitY;

    QTest::newRow("root starting at 0.33")
        << "جذر(س-0.33)" << v
        << QPolygonF{at(0.33, 0), QPointF(right, areaY(v, std::sqrt(planeX(v, right) - 0.33)))}
        << 1e-6;
    QTest::newRow("root ending at 0.5")
        << "جذر(0.5-س)" << v
        << QPolygonF{QPointF(left, areaY(v, std::sqrt(0.5 - planeX(v, left)))), at(0.5, 0)} << 1e-6;
    QTest::newRow("root defined between -1 and 1")
        << "جذر(1-س^2)" << v << QPolygonF{at(-1, 0), at(1, 0)} << 1e-6;
    const SampleView flat = viewOf(640, 480, 320, 240, 40, 20);
    QTest::newRow("root defined outside -1 .. 1")
        << "جذر(س^2-1)" << flat
        << QPolygonF{QPointF(left, areaY(flat, std::sqrt(std::pow(planeX(flat, left), 2) - 1))),
                     QPointF(areaX(flat, -1), areaY(flat, 0)),
                     QPointF(areaX(flat, 1), areaY(flat, 0)),
                     QPointF(right, areaY(flat, std::sqrt(std::pow(planeX(flat, right), 2) - 1)))}
        << 1e-6;
    // Its last point is far below the area: the line leaves through the margin's lower edge.
    QTest::newRow("logarithm leaves through the bottom")
        << "لـغ(س)" << v
        << QPolygonF{at(std::exp(yBottom), yBottom),
                     QPointF(right, areaY(v, std::log(planeX(v, right))))}
        << 0.01;
    QTest::newRow("steep line, one line across the area")
        << "1000*س" << v << QPolygonF{at(yBottom / 1000, yBottom), at(yTop / 1000, yTop)} << 0.01;
    const SampleView low = viewOf(500, 300, 100, 280, 30, 30);
    QTest::newRow("steep falling line, origin low")
        << "3-400*س" << low
        << QPolygonF{QPointF(areaX(low, (3 - (low.originY + 0.5 + 4) / 30) / 400), topEdge()),
                     QPointF(areaX(low, (3 - (low.originY + 0.5 - 304) / 30) / 400), 304)}
        << 0.01;
}

// Lines end at the edges of the formula's domain (on the curve, where x reaches them) and
// where the curve leaves the area widened by the margin (on the curve, at the margin's edge);
// a steep but continuous line is one line across the area.
void TestCurveSampler::linesEndWhereTheCurveDoes() {
    QFETCH(QString, formula);
    QFETCH(SampleView, view);
    QFETCH(QPolygonF, ends);
    QFETCH(double, tolerance);
    const plotting::Curve curve = curveOf(formula);
    QVERIFY(!curve.coded.empty());
    const SampledCurve out = plotting::sampleCurve(curve, view);
    QVERIFY(outOfBounds(out, view).isEmpty());
    QCOMPARE(out.lines.size() * 2, static_cast<std::size_t>(ends.size()));
    for (std::size_t i = 0; i < out.lines.size(); ++i) {
        for (const auto& [got, expected] : {std::pair{out.lines[i].constFirst(), ends[2 * i]},
                                            std::pair{out.lines[i].constLast(), ends[2 * i + 1]}}) {
            QVERIFY2(std::abs(got.x() - expected.x()) <= tolerance &&
                         std::abs(got.y() - expected.y()) <= tolerance,
                     qPrintable(describe(got) + " instead of " + describe(expected)));
        }
    }
}

void TestCurveSampler::polesAreNeverCrossed_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<SampleView>("view");
    QTest::addColumn<bool>("mirror");
    // The poles: firstPole + k * period (period 0: firstPole alone).
    QTest::addColumn<double>("firstPole");
    QTest::addColumn<double>("period");
    QTest::newRow("tangent") << "ظـا(س)" << kView << false << kPi / 2 << kPi;
    QTest::newRow("tangent and its mirror image") << "ظـا(س)" << kView << true << kPi / 2 << kPi;
    QTest::newRow("tangent zoomed out")
        << "ظـا(س)" << viewOf(640, 480, 320, 240, 8, 8) << false << kPi / 2 << kPi;
    QTest::newRow("tangent, tall units")
        << "ظـا(س)" << viewOf(640, 480, 300, 200, 25, 3) << false << kPi / 2 << kPi;
    QTest::newRow("reciprocal, pole on a column") << "1\\س" << kView << false << 0.0 << 0.0;
    QTest::newRow("reciprocal of the square") << "1\\س^2" << kView << false << 0.0 << 0.0;
    QTest::newRow("pole between columns")
        << "1\\(س-0.3)" << viewOf(640, 480, 320, 240, 37, 37) << false << 0.3 << 0.0;
    QTest::newRow("cosine over sine") << "جتا(س)\\جـا(س)" << kView << true << 0.0 << kPi;
}

// No segment crosses a pole's x, each side of a pole (where the curve shows) runs up to the
// margin's edge, and every segment follows the curve.
void TestCurveSampler::polesAreNeverCrossed() {
    QFETCH(QString, formula);
    QFETCH(SampleView, view);
    QFETCH(bool, mirror);
    QFETCH(double, firstPole);
    QFETCH(double, period);
    const plotting::Curve curve = curveOf(formula, mirror);
    QVERIFY(!curve.coded.empty());
    const SampledCurve out = plotting::sampleCurve(curve, view);
    const QString bad = outOfBounds(out, view);
    QVERIFY2(bad.isEmpty(), qPrintable(bad));
    QVERIFY(!out.lines.empty());

    std::vector<double> poles;
    for (int k = -100; k <= 100; ++k) {
        if (period == 0 && k != 0) continue;
        const double X = plotting::areaX(view, firstPole + k * period);
        if (X > 2 && X < view.areaWidth - 2) poles.push_back(X);
    }
    QVERIFY(!poles.empty());
    for (const double pole : poles) {
        std::optional<QPointF> before, after;
        for (const QPolygonF& line : out.lines) {
            for (qsizetype i = 0; i < line.size(); ++i) {
                const QPointF p = line[i];
                if (p.x() < pole && (!before || p.x() > before->x())) before = p;
                if (p.x() > pole && (!after || p.x() < after->x())) after = p;
                if (i > 0) {
                    QVERIFY2(
                        !(line[i - 1].x() < pole && pole < p.x()),
                        qPrintable(QStringLiteral("a segment across the pole at X %1").arg(pole)));
                }
            }
        }
        // A side of the pole the curve shows at all runs up to the margin's edge.
        QVERIFY(before || after);
        if (before) QVERIFY2(onAnEdge(view, before->y(), 0.01), qPrintable(describe(*before)));
        if (after) QVERIFY2(onAnEdge(view, after->y(), 0.01), qPrintable(describe(*after)));
    }
    for (const QPolygonF& line : out.lines) {
        for (qsizetype i = 1; i < line.size(); ++i) {
            QVERIFY2(followsCurve(curve, view, line[i - 1], line[i]),
                     qPrintable(describe(line[i - 1]) + " to " + describe(line[i])));
        }
    }
}

void TestCurveSampler::wholePartStepsAreLeftOpen_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<SampleView>("view");
    QTest::addColumn<bool>("mirror");
    // Where the steps are, when they fall every so much of x; 0 when not.
    QTest::addColumn<double>("stepEvery");
    QTest::newRow("x") << "س" << kView << false << 1.0;
    QTest::newRow("x and its mirror image") << "س" << kView << true << 1.0;
    QTest::newRow("a third of x") << "س\\3" << viewOf(640, 480, 300, 250, 25, 25) << false << 3.0;
    QTest::newRow("twice the sine") << "2*جـا(س)" << kView << true << 0.0;
    QTest::newRow("square zoomed out")
        << "س^2" << viewOf(640, 480, 320, 400, 10, 10) << false << 0.0;
}

// The whole part is drawn as horizontal runs at whole numbers, one line each: the step
// between two levels is never joined, and each run reaches the x where the value steps.
void TestCurveSampler::wholePartStepsAreLeftOpen() {
    QFETCH(QString, formula);
    QFETCH(SampleView, view);
    QFETCH(bool, mirror);
    QFETCH(double, stepEvery);
    const plotting::Curve curve = curveOf(formula, mirror, true);
    QVERIFY(!curve.coded.empty());
    const SampledCurve out = plotting::sampleCurve(curve, view);
    const QString bad = outOfBounds(out, view);
    QVERIFY2(bad.isEmpty(), qPrintable(bad));
    QVERIFY(out.lines.size() > 2);
    const auto atAStep = [&](double X) {
        const double steps = plotting::planeX(view, X) / stepEvery;
        return std::abs(steps - std::round(steps)) * stepEvery * view.unitX <= 1e-6;
    };
    for (const QPolygonF& line : out.lines) {
        const double level = (view.originY + 0.5 - line.constFirst().y()) / view.unitY;
        QVERIFY2(std::abs(level - std::round(level)) < 1e-9,
                 qPrintable(describe(line.constFirst())));
        for (const QPointF& p : line) {
            QCOMPARE(p.y(), line.constFirst().y());
            QVERIFY2(onCurve(curve, view, p), qPrintable(describe(p)));
        }
        if (stepEvery == 0) continue;
        const double first = line.constFirst().x();
        const double last = line.constLast().x();
        QVERIFY2(first == -0.5 || atAStep(first), qPrintable(describe(line.constFirst())));
        QVERIFY2(last == view.areaWidth + 0.5 || atAStep(last),
                 qPrintable(describe(line.constLast())));
    }
}

void TestCurveSampler::overflowAndNaNStayOffTheLines_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<SampleView>("view");
    QTest::newRow("ten to the hundred x") << "10^(س*100)" << kView;
    QTest::newRow("ten to the hundred x, zoomed out")
        << "10^(س*100)" << viewOf(640, 480, 320, 240, 2, 2);
    QTest::newRow("exponential of the exponential")
        << "يــ(يــ(س))" << viewOf(640, 480, 100, 400, 20, 1);
    QTest::newRow("infinity minus infinity") << "يــ(1000*س)-يــ(1000*س)" << kView;
    QTest::newRow("zero times infinity") << "0*يــ(1000*س)+1" << kView;
    QTest::newRow("power past the doubles") << "س^300" << viewOf(640, 480, 320, 240, 10, 10);
    QTest::newRow("logarithm of an overflow")
        << "لـغ(يــ(يــ(س)))-50" << viewOf(640, 480, 200, 240, 40, 1);
}

// Where the formula overflows or meets a NaN it has no value: no point is anything but a
// finite point of the curve in the margin, and no segment joins across such a place.
void TestCurveSampler::overflowAndNaNStayOffTheLines() {
    QFETCH(QString, formula);
    QFETCH(SampleView, view);
    const plotting::Curve curve = curveOf(formula, true);
    QVERIFY(!curve.coded.empty());
    const SampledCurve out = plotting::sampleCurve(curve, view);
    const QString bad = outOfBounds(out, view);
    QVERIFY2(bad.isEmpty(), qPrintable(bad));
    QVERIFY(!out.lines.empty());
    QVERIFY(out.summary.undefinedSamples > 0);
    for (const QPolygonF& line : out.lines) {
        for (qsizetype i = 0; i < line.size(); ++i) {
            QVERIFY2(onCurve(curve, view, line[i]), qPrintable(describe(line[i])));
            if (i > 0) {
                QVERIFY2(followsCurve(curve, view, line[i - 1], line[i]),
                         qPrintable(describe(line[i - 1]) + " to " + describe(line[i])));
            }
        }
    }
}

void TestCurveSampler::wildCurvesStayWithinTheMargin_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<SampleView>("view");
    QTest::addColumn<bool>("mirror");
    QTest::addColumn<bool>("whole");
    QTest::newRow("tangent of 1/x") << "ظـا(1\\س)" << kView << true << false;
    QTest::newRow("tangent of 1/x, whole part, coarse")
        << "ظـا(1\\س)" << viewOf(269, 42, 134, 21, 203, 274, 0.5) << true << true;
    QTest::newRow("tangent of 1/x, sharp printer")
        << "ظـا(1\\س)" << viewOf(267, 116, 133, 58, 176, 218, 16.0) << false << false;
    QTest::newRow("one over a fast sine") << "1\\جـا(100*س)" << kView << true << false;
    QTest::newRow("root of the sine of 1/x")
        << "جذر(جـا(1\\س))" << viewOf(640, 480, 320, 240, 298, 100) << false << false;
}

// Curves with poles and gaps closer together than the columns: whatever they do, every point
// is finite and within the margin, and no segment spans more than a column.
void TestCurveSampler::wildCurvesStayWithinTheMargin() {
    QFETCH(QString, formula);
    QFETCH(SampleView, view);
    QFETCH(bool, mirror);
    QFETCH(bool, whole);
    const plotting::Curve curve = curveOf(formula, mirror, whole);
    QVERIFY(!curve.coded.empty());
    const SampledCurve out = plotting::sampleCurve(curve, view);
    QVERIFY(!out.lines.empty());
    const QString bad = outOfBounds(out, view);
    QVERIFY2(bad.isEmpty(), qPrintable(bad));
    for (const QPolygonF& line : out.lines) {
        for (qsizetype i = 1; i < line.size(); ++i) {
            const double dx = line[i].x() - line[i - 1].x();
            QVERIFY2(dx >= 0 && dx <= 1.0 + 1e-9,
                     qPrintable(describe(line[i - 1]) + " to " + describe(line[i])));
        }
    }
}

void TestCurveSampler::fastOscillationIsDrawnAsExtents_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<SampleView>("view");
    // Where it oscillates without end, and how high it reaches.
    QTest::addColumn<double>("centre");
    QTest::addColumn<double>("reach");
    QTest::newRow("sine of 1/x") << "جـا(1\\س)" << kView << 0.0 << 1.0;
    QTest::newRow("sine of 1/x, zoomed in")
        << "جـا(1\\س)" << viewOf(640, 480, 320, 240, 298, 40) << 0.0 << 1.0;
    QTest::newRow("cosine of 1/x, tall")
        << "3*جتا(1\\س)" << viewOf(640, 480, 320, 240, 150, 60) << 0.0 << 3.0;
    QTest::newRow("off the columns")
        << "جـا(1\\(س-0.2013))" << viewOf(640, 480, 320, 240, 100, 60) << 0.2013 << 1.0;
}

// Where the curve goes up and down many times within a column, the column is one vertical
// line over the curve's extent, within the curve's reach; only such columns are, and
// everywhere else a line never spans more than a column.
void TestCurveSampler::fastOscillationIsDrawnAsExtents() {
    QFETCH(QString, formula);
    QFETCH(SampleView, view);
    QFETCH(double, centre);
    QFETCH(double, reach);
    const plotting::Curve curve = curveOf(formula);
    QVERIFY(!curve.coded.empty());
    const SampledCurve out = plotting::sampleCurve(curve, view);
    const QString bad = outOfBounds(out, view);
    QVERIFY2(bad.isEmpty(), qPrintable(bad));
    // The local period of sin(1/u) is 2 pi u^2: shorter than half a column within `inner`
    // of the centre, than two columns within `outer`.
    const double inner = std::sqrt(0.5 / (2 * kPi * view.unitX));
    const double outer = std::sqrt(2.0 / (2 * kPi * view.unitX));
    const auto fromCentre = [&](double X) { return std::abs(plotting::planeX(view, X) - centre); };
    int extents = 0;
    for (const QPolygonF& line : out.lines) {
        if (isExtent(line)) {
            ++extents;
            QVERIFY2(fromCentre(line[0].x()) < outer, qPrintable(describe(line[0])));
            for (const QPointF& p : line) {
                QVERIFY(p.y() >= plotting::areaY(view, reach) - 1e-9);
                QVERIFY(p.y() <= plotting::areaY(view, -reach) + 1e-9);
            }
            continue;
        }
        for (qsizetype i = 1; i < line.size(); ++i) {
            QVERIFY(line[i].x() - line[i - 1].x() <= 1.0 + 1e-9);
            QVERIFY2(!(fromCentre(line[i - 1].x()) < inner && fromCentre(line[i].x()) < inner),
                     qPrintable(describe(line[i - 1]) + " to " + describe(line[i])));
            QVERIFY2(onCurve(curve, view, line[i]), qPrintable(describe(line[i])));
        }
    }
    // Each column of the inner zone is an extent; no more than the outer zone's columns are.
    QVERIFY(extents >= static_cast<int>(2 * inner * view.unitX) - 2);
    QVERIFY(extents <= static_cast<int>(2 * outer * view.unitX) + 2);
}

void TestCurveSampler::oscillationCostsNoMoreThanItsEighths_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<SampleView>("view");
    // Views of a few columns, all within the oscillation.
    QTest::newRow("sine of 1/x") << "جـا(1\\(س-0.2013))" << viewOf(6, 200, -55, 100, 298, 40);
    QTest::newRow("sine of 1/x, tall") << "جـا(1\\(س+0.0007))" << viewOf(6, 480, 3, 240, 298, 200);
    QTest::newRow("sine of 1/x, printer")
        << "جـا(1\\(س-0.2013))" << viewOf(6, 200, -55, 100, 298, 40, 3.0);
}

// A column of fast oscillation costs its eighths and nothing more: its steps are not halved
// one by one to tell jumps from steep pieces.
void TestCurveSampler::oscillationCostsNoMoreThanItsEighths() {
    QFETCH(QString, formula);
    QFETCH(SampleView, view);
    const plotting::Curve curve = curveOf(formula);
    QVERIFY(!curve.coded.empty());
    plotting::CurveSampler sampler(curve);
    const SampledCurve out = sampler.sample(view);
    QVERIFY(outOfBounds(out, view).isEmpty());
    int extents = 0;
    for (const QPolygonF& line : out.lines) extents += isExtent(line);
    QVERIFY2(extents >= view.areaWidth - 1, qPrintable(QString::number(extents)));
    QVERIFY2(sampler.evaluations() <= eighthsOf(view),
             qPrintable(QString::number(sampler.evaluations())));
}

void TestCurveSampler::summaryCountsTheColumns_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("mirror");
    QTest::addColumn<QString>("note");
    QTest::newRow("no value anywhere: division by zero")
        << "1\\(س-س)" << false << "غير معرّفة في كل المجال الظاهر";
    QTest::newRow("no value anywhere: root of a negative")
        << "جذر(-1-س^2)" << true << "غير معرّفة في كل المجال الظاهر";
    QTest::newRow("no value anywhere: logarithm")
        << "لـغ(-|||(س))" << false << "غير معرّفة في كل المجال الظاهر";
    QTest::newRow("division by zero at one column")
        << "1\\س" << true << "قسمة على الصفر عند بعض قيم س";
    QTest::newRow("root of a negative on half the view")
        << "جذر(س)" << false << "الدالة غير معرّفة عند بعض قيم س";
    QTest::newRow("defined everywhere") << "جـا(س)" << true << "";
}

// Every column of the area counts once a pass, and the ones where the formula has no value
// (and among them the divisions by zero) as the formula says: the note under the area
// follows from them, and a curve with no value anywhere has no lines.
void TestCurveSampler::summaryCountsTheColumns() {
    QFETCH(QString, formula);
    QFETCH(bool, mirror);
    QFETCH(QString, note);
    const plotting::Curve curve = curveOf(formula, mirror);
    QVERIFY(!curve.coded.empty());
    const SampleView view = kView;
    const SampledCurve out = plotting::sampleCurve(curve, view);
    const int passes = mirror ? 2 : 1;
    int undefined = 0;
    int divisions = 0;
    for (int c = 0; c <= view.areaWidth; ++c) {
        const formula::standard::Value v =
            formula::standard::evaluatePlain(curve.coded, plotting::planeX(view, c + 0.5));
        undefined += !v.defined();
        divisions += v.undefined == formula::standard::Undefined::DivisionByZero;
    }
    QVERIFY(out.summary.finished);
    QCOMPARE(out.summary.samples, passes * (view.areaWidth + 1));
    QCOMPARE(out.summary.undefinedSamples, passes * undefined);
    QCOMPARE(out.summary.divisionByZeroSamples, passes * divisions);
    QCOMPARE(plotting::UndefinedNote(out.summary), note);
    if (undefined == view.areaWidth + 1) QCOMPARE(out.lines.size(), std::size_t(0));
}

void TestCurveSampler::mirrorPassIsTheNegatedCurve_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("whole");
    QTest::newRow("sine") << "جـا(س)" << false;
    QTest::newRow("logarithm") << "لـغ(س)" << false;
    QTest::newRow("tangent") << "ظـا(س)" << false;
    QTest::newRow("root") << "جذر(س)" << false;
    QTest::newRow("whole part of half x") << "س\\2" << true;
    QTest::newRow("whole part of the sine") << "2*جـا(س)" << true;
}

// The mirror image is a second pass: the curve's own lines, then the lines of the curve
// whose value is negated, as if -(formula) had been drawn.
void TestCurveSampler::mirrorPassIsTheNegatedCurve() {
    QFETCH(QString, formula);
    QFETCH(bool, whole);
    const plotting::Curve curve = curveOf(formula, false, whole);
    const plotting::Curve both = curveOf(formula, true, whole);
    const plotting::Curve negated = curveOf("-(" + formula + ")", false, whole);
    QVERIFY(!curve.coded.empty() && !negated.coded.empty());
    const SampleView view = kView;
    const SampledCurve alone = plotting::sampleCurve(curve, view);
    const SampledCurve mirrored = plotting::sampleCurve(negated, view);
    const SampledCurve out = plotting::sampleCurve(both, view);
    QVERIFY(!alone.lines.empty() && !mirrored.lines.empty());
    SampledCurve expected = alone;
    expected.lines.insert(expected.lines.end(), mirrored.lines.begin(), mirrored.lines.end());
    const QString difference = differences(out, expected, 0.0);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QCOMPARE(out.summary.samples, 2 * alone.summary.samples);
}

void TestCurveSampler::samplesPerColumn_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<SampleView>("view");
    // Whether one evaluation a column does, and whether the lines cross the whole area.
    QTest::addColumn<bool>("oneAColumn");
    QTest::addColumn<bool>("across");
    QTest::newRow("flat line: one a column") << "2" << kView << true << true;
    QTest::newRow("gentle slope: one a column") << "س\\2" << kView << true << true;
    QTest::newRow("far above the area: one a column") << "س^2+100" << kView << true << false;
    QTest::newRow("sine") << "جـا(س)" << kView << false << true;
    QTest::newRow("fast sine") << "جـا(50*س)" << kView << false << true;
    QTest::newRow("sine on a fine screen")
        << "جـا(س)" << viewOf(640, 480, 320, 240, 40, 40, 2.0) << false << true;
    QTest::newRow("sine for a sharp printer")
        << "جـا(س)" << viewOf(640, 480, 320, 240, 40, 40, 16.0) << false << true;
    QTest::newRow("wiggly zoomed out")
        << "جـا(7*س)*جتا(3*س)" << viewOf(640, 480, 320, 240, 3, 100) << false << true;
}

// Every column has a sample and none more than eight: neighbouring points of a line are no
// farther apart than a device pixel across (an eighth of a column at most) and no closer than
// an eighth of a column. A flat or gentle line, or one far off the area, takes one a column.
void TestCurveSampler::samplesPerColumn() {
    QFETCH(QString, formula);
    QFETCH(SampleView, view);
    QFETCH(bool, oneAColumn);
    QFETCH(bool, across);
    const plotting::Curve curve = curveOf(formula);
    QVERIFY(!curve.coded.empty());
    plotting::CurveSampler sampler(curve);
    const SampledCurve out = sampler.sample(view);
    QVERIFY(outOfBounds(out, view).isEmpty());
    if (oneAColumn) QCOMPARE(sampler.evaluations(), view.areaWidth + 2);
    const double widest = std::max(1.0 / view.density, 1.0 / 8);
    for (const QPolygonF& line : out.lines) {
        for (qsizetype i = 1; i < line.size(); ++i) {
            const double dx = line[i].x() - line[i - 1].x();
            QVERIFY2(dx >= 1.0 / 8 - 1e-9 && dx <= widest + 1e-9,
                     qPrintable(describe(line[i - 1]) + " to " + describe(line[i])));
        }
    }
    if (across) {
        QCOMPARE(out.lines.size(), std::size_t(1));
        QCOMPARE(out.lines[0].constFirst().x(), -0.5);
        QCOMPARE(out.lines[0].constLast().x(), view.areaWidth + 0.5);
    } else {
        QVERIFY(out.lines.empty());
    }
}

void TestCurveSampler::panEvaluatesOnlyTheNewColumns_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("mirror");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<SampleView>("view");
    QTest::addColumn<QPoint>("pan");
    QTest::newRow("sine to the right") << "جـا(س)" << false << false << kView << QPoint(3, 0);
    QTest::newRow("sine to the left") << "جـا(س)" << true << false << kView << QPoint(-3, 0);
    QTest::newRow("sine upwards") << "جـا(س)" << false << false << kView << QPoint(0, -3);
    QTest::newRow("parabola cut at the margin")
        << "2*س^2+3*س-1" << false << false << kView << QPoint(3, 0);
    // The area's sides at tan's zeros, with four poles between them.
    QTest::newRow("tangent") << "ظـا(س)" << true << false << viewOf(400, 300, 126, 150, 40, 40)
                             << QPoint(3, 0);
    QTest::newRow("tangent, back")
        << "ظـا(س)" << false << false << viewOf(400, 300, 126, 150, 40, 40) << QPoint(-3, 0);
    QTest::newRow("root from 0.33") << "جذر(س-0.33)" << false << false << kView << QPoint(-3, 0);
    QTest::newRow("reciprocal") << "1\\س" << true << false << kView << QPoint(3, 0);
    QTest::newRow("whole part of x") << "س" << true << true << kView << QPoint(-3, 0);
}

// After a pan by whole pixels, only the columns that came into view are evaluated (eight
// eighths each, and the columns beside them may be refined now that they have neighbours),
// and the lines are those a fresh sampler draws at the new view.
void TestCurveSampler::panEvaluatesOnlyTheNewColumns() {
    QFETCH(QString, formula);
    QFETCH(bool, mirror);
    QFETCH(bool, whole);
    QFETCH(SampleView, view);
    QFETCH(QPoint, pan);
    const plotting::Curve curve = curveOf(formula, mirror, whole);
    QVERIFY(!curve.coded.empty());
    plotting::CurveSampler sampler(curve);
    const SampledCurve before = sampler.sample(view);
    QVERIFY(!before.lines.empty());
    QVERIFY(sampler.evaluations() >= view.areaWidth + 2);
    SampleView panned = view;
    panned.originX += pan.x();
    panned.originY += pan.y();
    const SampledCurve after = sampler.sample(panned);
    QVERIFY2(sampler.evaluations() <= 8 * (std::abs(pan.x()) + 2),
             qPrintable(QString::number(sampler.evaluations())));
    const SampledCurve fresh = plotting::sampleCurve(curve, panned);
    const QString difference = differences(after, fresh, 1e-9);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QCOMPARE(after.summary, fresh.summary);
}

void TestCurveSampler::newUnitOrDensityStartsAfresh_data() {
    QTest::addColumn<SampleView>("next");
    QTest::newRow("another x unit") << viewOf(640, 480, 323, 240, 41, 40);
    QTest::newRow("another density") << viewOf(640, 480, 323, 240, 40, 40, 2.0);
}

// A view with another x unit (or density) has nothing in common with the last: every column
// is evaluated again, and the lines are a fresh sampler's.
void TestCurveSampler::newUnitOrDensityStartsAfresh() {
    QFETCH(SampleView, next);
    const plotting::Curve curve = curveOf("ظـا(س)");
    QVERIFY(!curve.coded.empty());
    plotting::CurveSampler sampler(curve);
    sampler.sample(kView);
    const SampledCurve out = sampler.sample(next);
    QVERIFY(sampler.evaluations() >= next.areaWidth + 2);
    const QString difference = differences(out, plotting::sampleCurve(curve, next), 0.0);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestCurveSampler::legacyCurvesTakeOnePointAColumn_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("mirror");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<int>("lines");  // -1: not counted
    QTest::newRow("sine") << "جـا(س)" << false << false << 1;
    QTest::newRow("sine and its mirror image") << "جـا(س)" << true << false << 2;
    QTest::newRow("parabola cut at the margin") << "2*س^2-3" << false << false << 1;
    QTest::newRow("root, failing left of 0") << "جذر(س)" << false << false << 1;
    // Its value at 0 is 300: the line down to the bottom, the segment from below the area up
    // to 300, and the line from the top.
    QTest::newRow("reciprocal, joined across 0") << "1\\س" << false << false << 3;
    QTest::newRow("whole part of half x") << "س\\2" << true << true << -1;
}

// The first version's arithmetic: one point a column, at the column's middle and the
// unrounded row of the first version's value (its whole part, in whole-number mode, where
// each run starts a column back), joined except across columns where it failed; cut on the
// joining segment at the margin.
void TestCurveSampler::legacyCurvesTakeOnePointAColumn() {
    QFETCH(QString, formula);
    QFETCH(bool, mirror);
    QFETCH(bool, whole);
    QFETCH(int, lines);
    const plotting::Curve curve = curveOf(formula, mirror, whole, formula::Arithmetic::Legacy);
    QVERIFY(!curve.coded.empty());
    const SampleView view = kView;
    plotting::CurveSampler sampler(curve);
    const SampledCurve out = sampler.sample(view);
    QVERIFY(outOfBounds(out, view).isEmpty());
    QVERIFY(!out.lines.empty());
    if (lines >= 0) QCOMPARE(out.lines.size(), std::size_t(lines));
    QCOMPARE(sampler.evaluations(), view.areaWidth + 2);

    formula::CompiledFormula compiled(curve.coded);
    formula::CollectingReporter boxes;
    plotting::GraphFrame frame;
    frame.AreaWidth = view.areaWidth;
    frame.AreaHeight = view.areaHeight;
    frame.OriginX = view.originX;
    frame.OriginY = view.originY;
    frame.UnitX = view.unitX;
    frame.UnitY = view.unitY;
    // The rows of the first version's value at a column, in each pass.
    const auto rows = [&](int column) {
        std::vector<double> found;
        const std::optional<formula::StoredReal> v =
            plotting::LegacyValue(compiled, column, frame, boxes);
        if (!v) return found;
        for (int sign : {1, -1}) {
            if (sign < 0 && !mirror) break;
            const double value = static_cast<double>(v->extended()) * sign;
            found.push_back(plotting::areaY(view, whole ? std::floor(value) : value));
        }
        return found;
    };
    const auto onRow = [](const std::vector<double>& rows, double Y) {
        return std::any_of(rows.begin(), rows.end(),
                           [&](double r) { return std::abs(r - Y) < 1e-9; });
    };
    for (const QPolygonF& line : out.lines) {
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QPointF p = line[i];
            if (i > 0) QVERIFY(line[i].x() - line[i - 1].x() <= 1.0 + 1e-9);
            const double column = p.x() - 0.5;
            if (onAnEdge(view, p.y(), 1e-9) && column != std::round(column)) continue;  // a cut
            QCOMPARE(column, std::round(column));
            const int c = static_cast<int>(column);
            const bool atItsColumn = onRow(rows(c), p.y());
            // A whole-number run starts a column back, at the next column's level.
            const bool runStart = whole && i == 0 && onRow(rows(c + 1), p.y());
            QVERIFY2(atItsColumn || runStart, qPrintable(describe(p)));
        }
    }
}

void TestCurveSampler::simplifiedLinesKeepToTheCurve_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<double>("tolerance");
    QTest::newRow("sine") << "جـا(س)" << 0.1;
    QTest::newRow("tangent, with its poles") << "ظـا(س)" << 0.1;
    QTest::newRow("a parabola, coarsely") << "س^2-3" << 1.0;
    QTest::newRow("absolute value: a corner") << "|||(س)\\2" << 0.05;
}

// Fewer points, each one of the sampled curve's, in the same lines, with the first and last
// of each line kept; every point left out lies within the tolerance of the line kept.
void TestCurveSampler::simplifiedLinesKeepToTheCurve() {
    QFETCH(QString, formula);
    QFETCH(double, tolerance);
    const plotting::SampledCurve full = plotting::sampleCurve(curveOf(formula), kView);
    const plotting::SampledCurve fewer = plotting::simplified(full, tolerance);
    QCOMPARE(fewer.lines.size(), full.lines.size());
    QCOMPARE(fewer.summary, full.summary);
    qsizetype before = 0, after = 0;
    for (std::size_t l = 0; l < full.lines.size(); ++l) {
        const QPolygonF& line = full.lines[l];
        const QPolygonF& kept = fewer.lines[l];
        before += line.size();
        after += kept.size();
        QCOMPARE(kept.front(), line.front());
        QCOMPARE(kept.back(), line.back());
        // Walk the full line along the kept one: each kept point is the next of its points
        // that equals it, and the points between lie near the kept segment.
        qsizetype next = 0;
        for (qsizetype k = 1; k < kept.size(); ++k) {
            const QLineF segment(kept[k - 1], kept[k]);
            const qsizetype from = next;
            while (next < line.size() && line[next] != kept[k]) ++next;
            QVERIFY2(next < line.size(), "a kept point that is not the curve's");
            for (qsizetype i = from; i <= next; ++i) {
                const QPointF p = line[i];
                const QPointF d = segment.p2() - segment.p1();
                const double length = std::hypot(d.x(), d.y());
                const double off = length == 0.0
                                       ? std::hypot(p.x() - segment.x1(), p.y() - segment.y1())
                                       : std::abs((p.x() - segment.x1()) * d.y() -
                                                  (p.y() - segment.y1()) * d.x()) /
                                             length;
                QVERIFY2(off <= tolerance + 1e-9,
                         qPrintable(
                             QStringLiteral("(%1, %2) is %3 off").arg(p.x()).arg(p.y()).arg(off)));
            }
        }
    }
    QVERIFY2(after < before, qPrintable(QStringLiteral("%1 of %2").arg(after).arg(before)));
}

QTEST_GUILESS_MAIN(TestCurveSampler)
#include "tst_curve_sampler.moc"
