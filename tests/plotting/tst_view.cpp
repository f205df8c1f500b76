// SPDX-License-Identifier: GPL-3.0-or-later

// The view: zooming around a point, and a curve's value at a column for the trace point.
#include <QTest>
#include <cmath>

#include "formula/checker.h"
#include "formula/notation.h"
#include "formula/reporter.h"
#include "plotting/curve_value.h"
#include "plotting/view_zoom.h"

using plotting::GraphFrame;

// Checks two pieces of the plotting code without painting anything: zooming a graph frame around a
// pixel, and reading a curve's value at a pixel column. Qt Test runs each slot once per row of the
// table built by the slot of the same name ending in _data, and the slot fetches the columns by
// name. Both checks build their frames with the same helper. The zoom check maps a pixel to the
// plane and back; the curve check first turns typed text into coded form, then samples it.
class TestView : public QObject {
    Q_OBJECT

private slots:
    void zoomKeepsThePointUnderTheMouse_data();
    void zoomKeepsThePointUnderTheMouse();
    void curveValueAtAColumn_data();
    void curveValueAtAColumn();
};

namespace {

// The area is fixed at 800 by 600, but the origin may lie outside it, as in the row that puts it
// at (-900, 1400).
GraphFrame frameOf(int originX, int originY, int unitX, int unitY) {
    GraphFrame frame;
    frame.AreaWidth = 800;
    frame.AreaHeight = 600;
    frame.OriginX = originX;
    frame.OriginY = originY;
    frame.UnitX = unitX;
    frame.UnitY = unitY;
    return frame;
}

// The plane's x under a pixel column, and y under a row.
double planeX(int pixel, int origin, int unit) {
    // The cast comes before the division, which would otherwise drop the fraction: (613 - 400) /
    // 40 must give 5.325, not 5. For rows the result grows downwards, which is harmless here
    // because the way back uses the same sign.
    return static_cast<double>(pixel - origin) / unit;
}

}  // namespace

void TestView::zoomKeepsThePointUnderTheMouse_data() {
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<int>("unitX");
    QTest::addColumn<int>("unitY");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<double>("factorX");
    QTest::addColumn<double>("factorY");
    QTest::addColumn<int>("expectedUnitX");
    QTest::addColumn<int>("expectedUnitY");
    const double in = plotting::kZoomStep;
    // The reciprocal undoes one step in: 40 grows to 50, and 50 shrinks back to 40.
    const double out = 1 / plotting::kZoomStep;
    QTest::newRow("in at the origin") << QPoint(400, 300) << 40 << 40 << QPoint(400, 300) << in << in << 50 << 50;
    QTest::newRow("in away from it") << QPoint(400, 300) << 40 << 40 << QPoint(613, 77) << in << in << 50 << 50;
    QTest::newRow("out in a corner") << QPoint(120, 500) << 50 << 50 << QPoint(790, 5) << out << out << 40 << 40;
    QTest::newRow("x only") << QPoint(400, 300) << 40 << 40 << QPoint(700, 100) << in << 1.0 << 50 << 40;
    QTest::newRow("y only") << QPoint(400, 300) << 40 << 40 << QPoint(100, 550) << 1.0 << out << 40 << 32;
    // The expected units are whole numbers: with a step of 1.25, 30 becomes 37.5 and is expected
    // as 38.
    QTest::newRow("origin off the area") << QPoint(-900, 1400) << 30 << 30 << QPoint(10, 10) << in << in << 38 << 38;
    QTest::newRow("small units still move") << QPoint(400, 300) << 2 << 2 << QPoint(333, 222) << in << in << 3 << 3;
    // A full step would pass the upper limit, so the unit stops at 298 instead of staying at 296.
    QTest::newRow("at the largest unit") << QPoint(400, 300) << 296 << 296 << QPoint(500, 400) << in << in << 298 << 298;
    QTest::newRow("at the smallest unit") << QPoint(400, 300) << 2 << 2 << QPoint(500, 400) << out << out << 2 << 2;
}

// The units are multiplied within the boxes' limits (2 .. 298 here), and the point of the
// plane under the mouse is under it again, to within half a pixel.
void TestView::zoomKeepsThePointUnderTheMouse() {
    QFETCH(QPoint, origin);
    QFETCH(int, unitX);
    QFETCH(int, unitY);
    QFETCH(QPoint, at);
    QFETCH(double, factorX);
    QFETCH(double, factorY);
    QFETCH(int, expectedUnitX);
    QFETCH(int, expectedUnitY);
    const GraphFrame frame = frameOf(origin.x(), origin.y(), unitX, unitY);
    const plotting::ZoomedView view = plotting::zoomAround(frame, at, factorX, factorY, 2, 298);
    QCOMPARE(view.UnitX, expectedUnitX);
    QCOMPARE(view.UnitY, expectedUnitY);
    const double beforeX = planeX(at.x(), origin.x(), unitX);
    // Uses the old origin and unit, so this is the plane point before the zoom.
    const double beforeY = planeX(at.y(), origin.y(), unitY);
    // Where the same plane point falls now, in pixels.
    const double nowX = view.OriginX + beforeX * view.UnitX;
    const double nowY = view.OriginY + beforeY * view.UnitY;
    // Half a pixel allows for an origin on a whole pixel. In the row at (613, 77), x is 5.325 and
    // the new unit 50, so an origin of 347 puts the point at 613.25.
    QVERIFY2(std::abs(nowX - at.x()) <= 0.5, qPrintable(QString::number(nowX)));
    QVERIFY2(std::abs(nowY - at.y()) <= 0.5, qPrintable(QString::number(nowY)));
}

void TestView::curveValueAtAColumn_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("legacy");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<int>("column");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");  // NaN: undefined
    // Rows count downwards from the origin: y = 4 gives 300 - 4 * 40 = 140.
    QTest::addColumn<int>("row");   // -1: none
    const double undefined = std::nan("");
    // Origin (400, 300), 40 pixels a unit.
    QTest::newRow("square") << "س^2" << false << false << 480 << 2.0 << 4.0 << 140;
    QTest::newRow("square, first arithmetic") << "س^2" << true << false << 480 << 2.0 << 4.0 << 140;
    // Here y = 0.0625 lies 2.5 pixels above the origin, at 297.5, and the expected row is 297.
    QTest::newRow("between columns") << "س\\4" << false << false << 410 << 0.25 << 0.0625 << 297;
    QTest::newRow("root of a negative") << "جذر(س)" << false << false << 360 << -1.0 << undefined << -1;
    QTest::newRow("root") << "جذر(س)" << false << false << 560 << 4.0 << 2.0 << 220;
    QTest::newRow("one over zero") << "1\\س" << false << false << 400 << 0.0 << undefined << -1;
    QTest::newRow("whole part") << "س\\2" << false << true << 430 << 0.75 << 0.0 << 300;
    // The whole part rounds down, not towards zero: -0.25 becomes -1, hence row 340.
    QTest::newRow("whole part below zero") << "س" << false << true << 390 << -0.25 << -1.0 << 340;
    QTest::newRow("whole part, first arithmetic") << "س" << true << true << 470 << 1.75 << 1.0 << 260;
}

// The trace point's x and y, and the row the tracer puts the curve on, by the curve's own
// arithmetic; nothing where it has no value.
void TestView::curveValueAtAColumn() {
    QFETCH(QString, formula);
    QFETCH(bool, legacy);
    QFETCH(bool, whole);
    QFETCH(int, column);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(int, row);
    std::string text = formula::cp1256FromUtf8(formula.toStdString());
    formula::correct(text);
    std::string coded;
    formula::CollectingReporter reporter;
    // The formula must be accepted with no message reported; otherwise the test stops here, before
    // the coded text is used.
    QVERIFY(!formula::FindError(text, coded, reporter));
    QVERIFY(reporter.boxes.empty());
    plotting::Curve curve;
    curve.coded = coded;
    curve.integerPart = whole;
    curve.arithmetic = legacy ? formula::Arithmetic::Legacy : formula::Arithmetic::Standard;
    plotting::CurveValues values(curve, frameOf(400, 300, 40, 40));
    const plotting::CurvePoint point = values.at(column);
    QCOMPARE(point.x, x);
    // NaN equals nothing, itself included, so the undefined rows are recognised with isnan and
    // return before the row's -1 is compared.
    if (std::isnan(y)) {
        QVERIFY(!point.y);
        QVERIFY(!point.row);
        return;
    }
    // A failed QVERIFY leaves the function, so the dereference below is reached only with a value
    // present.
    QVERIFY(point.y);
    QVERIFY2(std::abs(*point.y - y) < 1e-9, qPrintable(QString::number(*point.y)));
    QCOMPARE(point.row, std::optional<int>(row));
}

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestView)
#include "tst_view.moc"
