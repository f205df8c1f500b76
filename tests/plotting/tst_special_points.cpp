// SPDX-License-Identifier: GPL-3.0-or-later

// A curve's special points: roots, the y intercept, maxima and minima, and no root at a pole.
#include <QTest>
#include <cmath>

#include "formula/checker.h"
#include "formula/notation.h"
#include "formula/reporter.h"
#include "plotting/special_points.h"

using plotting::SpecialPoint;
using Kind = plotting::SpecialPoint::Kind;

Q_DECLARE_METATYPE(std::vector<SpecialPoint>)

class TestSpecialPoints : public QObject {
    Q_OBJECT

private slots:
    void knownPoints_data();
    void knownPoints();
    void sampleCountDoesNotChangeThem();
    void curveInTheFrame();
};

namespace {

std::string coded(const QString& formula) {
    std::string text = formula::cp1256FromUtf8(formula.toStdString());
    formula::correct(text);
    std::string result;
    formula::CollectingReporter reporter;
    if (formula::FindError(text, result, reporter)) return {};
    return result;
}

QString describe(const std::vector<SpecialPoint>& points) {
    QString text;
    for (const SpecialPoint& p : points)
        text += QStringLiteral("[%1 %2 %3] ").arg(int(p.kind)).arg(p.x, 0, 'g', 17).arg(p.y, 0, 'g', 17);
    return text;
}

// Roots and intercepts to 1e-9 in x; the x of an extremum or of a touching root to 1e-6,
// since a search in doubles finds a flat point only to about the square root of their
// precision; every value to 1e-9.
void compareWith(const std::vector<SpecialPoint>& found, const std::vector<SpecialPoint>& expected) {
    QVERIFY2(found.size() == expected.size(),
             qPrintable(QStringLiteral("found %1").arg(describe(found))));
    for (size_t i = 0; i < expected.size(); ++i) {
        const SpecialPoint& f = found[i];
        const SpecialPoint& e = expected[i];
        const QString what = QStringLiteral("point %1 of %2").arg(i).arg(describe(found));
        QVERIFY2(f.kind == e.kind, qPrintable(what));
        const bool flat = e.kind == Kind::Maximum || e.kind == Kind::Minimum;
        const double xTolerance = flat ? 1e-6 : 1e-9;
        QVERIFY2(std::abs(f.x - e.x) <= xTolerance, qPrintable(what));
        QVERIFY2(std::abs(f.y - e.y) <= 1e-9, qPrintable(what));
    }
}

}  // namespace

void TestSpecialPoints::knownPoints_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<std::vector<SpecialPoint>>("expected");
    QTest::addColumn<QList<int>>("touching");  // the indices of touching roots: x to 1e-6
    const double r2 = std::sqrt(2.0);
    const double pi = M_PI;
    const double t = 1 / std::sqrt(3.0);
    QTest::newRow("x^2-2") << "س^2-2" << -10.0 << 10.0
        << std::vector<SpecialPoint>{{Kind::Root, -r2, 0}, {Kind::YIntercept, 0, -2}, {Kind::Minimum, 0, -2},
                                     {Kind::Root, r2, 0}}
        << QList<int>{};
    QTest::newRow("sine") << "جـا(س)" << -7.0 << 7.0
        << std::vector<SpecialPoint>{
               {Kind::Root, -2 * pi, 0}, {Kind::Maximum, -1.5 * pi, 1}, {Kind::Root, -pi, 0},
               {Kind::Minimum, -pi / 2, -1}, {Kind::Root, 0, 0}, {Kind::YIntercept, 0, 0},
               {Kind::Maximum, pi / 2, 1}, {Kind::Root, pi, 0}, {Kind::Minimum, 1.5 * pi, -1},
               {Kind::Root, 2 * pi, 0}}
        << QList<int>{};
    QTest::newRow("one over x") << "1\\س" << -10.0 << 10.0 << std::vector<SpecialPoint>{} << QList<int>{};
    QTest::newRow("one over x, 0 between samples") << "1\\س" << -10.0 << 10.01 << std::vector<SpecialPoint>{}
                                                    << QList<int>{};
    QTest::newRow("|x|-1") << "|||(س)-1" << -10.0 << 10.0
        << std::vector<SpecialPoint>{{Kind::Root, -1, 0}, {Kind::YIntercept, 0, -1}, {Kind::Minimum, 0, -1},
                                     {Kind::Root, 1, 0}}
        << QList<int>{};
    QTest::newRow("x^3-x") << "س^3-س" << -10.0 << 10.0
        << std::vector<SpecialPoint>{{Kind::Root, -1, 0}, {Kind::Maximum, -t, 2 * t / 3}, {Kind::Root, 0, 0},
                                     {Kind::YIntercept, 0, 0}, {Kind::Minimum, t, -2 * t / 3}, {Kind::Root, 1, 0}}
        << QList<int>{};
    QTest::newRow("log") << "لـغ(س)" << -10.0 << 10.0
        << std::vector<SpecialPoint>{{Kind::Root, 1, 0}} << QList<int>{};
    // (x-1)^2 touches the x axis at 1 without crossing it; 0.3 keeps 1 off the samples.
    QTest::newRow("touching root") << "(س-1)^2" << -9.7 << 10.0
        << std::vector<SpecialPoint>{{Kind::YIntercept, 0, 1}, {Kind::Root, 1, 0}, {Kind::Minimum, 1, 0}}
        << QList<int>{1};
    // A jump of tan across its poles is not a root; its roots at multiples of pi are.
    QTest::newRow("tangent") << "ظـا(س)" << -4.0 << 4.0
        << std::vector<SpecialPoint>{{Kind::Root, -pi, 0}, {Kind::Root, 0, 0}, {Kind::YIntercept, 0, 0},
                                     {Kind::Root, pi, 0}}
        << QList<int>{};
}

void TestSpecialPoints::knownPoints() {
    QFETCH(QString, formula);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(std::vector<SpecialPoint>, expected);
    QFETCH(QList<int>, touching);
    const std::string code = coded(formula);
    QVERIFY(!code.empty());
    const formula::standard::Program program(code);
    const std::vector<SpecialPoint> found = plotting::specialPoints(program, {from, to, 20.0, 2000});
    // A touching root is a flat point: its x is checked as an extremum's is.
    std::vector<SpecialPoint> foundAdjusted = found;
    for (int index : touching) {
        QVERIFY(index < int(found.size()));
        QVERIFY2(std::abs(found[index].x - expected[index].x) <= 1e-6, qPrintable(describe(found)));
        foundAdjusted[index].x = expected[index].x;
    }
    compareWith(foundAdjusted, expected);
}

// Two samples a column or fewer samples: the same points, refined to the same precision.
void TestSpecialPoints::sampleCountDoesNotChangeThem() {
    const formula::standard::Program program(coded(QStringLiteral("س^3-س")));
    const auto many = plotting::specialPoints(program, {-3, 3, 20, 5000});
    const auto few = plotting::specialPoints(program, {-3, 3, 20, 37});
    QCOMPARE(few.size(), many.size());
    for (size_t i = 0; i < many.size(); ++i) {
        QVERIFY(few[i].kind == many[i].kind);
        QVERIFY(std::abs(few[i].x - many[i].x) <= 1e-6);
    }
}

// The frame's drawing area sets the range: the roots of x^2-2 are found only when the
// area shows them.
void TestSpecialPoints::curveInTheFrame() {
    plotting::Curve curve;
    curve.coded = coded(QStringLiteral("س^2-2"));
    curve.arithmetic = formula::Arithmetic::Legacy;  // the same points as in the standard one
    plotting::GraphFrame frame;  // 640 x 480, origin in the middle, 40 pixels a unit
    auto points = plotting::specialPoints(curve, frame);
    QCOMPARE(points.size(), size_t(4));
    QVERIFY(std::abs(points.front().x + std::sqrt(2.0)) < 1e-9);
    frame.OriginX = -100;  // x from 2.5 to 18.5: no root, no intercept, no minimum
    QVERIFY(plotting::specialPoints(curve, frame).empty());
}

QTEST_GUILESS_MAIN(TestSpecialPoints)
#include "tst_special_points.moc"
