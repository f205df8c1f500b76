// SPDX-License-Identifier: GPL-3.0-or-later

#include <QTest>

#include "plotting/axis_labels.h"

using plotting::Digits;

// Checks the label spacing, axis labels and pixel read-out of the plotting code against
// hand-worked numbers. Qt Test runs the private slots in turn, and a slot ending in _data only
// fills the table whose rows its namesake fetches by column name, so a column name or type must
// change in both. Each test builds its own GraphFrame, so the slots share no state and their order
// is free.
class TestAxisLabels : public QObject {
    Q_OBJECT

private slots:
    void stepForUnit_data();
    void stepForUnit();
    void labelsOfBothAxes();
    void coordinatesOfAPixel_data();
    void coordinatesOfAPixel();
};

void TestAxisLabels::stepForUnit_data() {
    QTest::addColumn<int>("unitPixels");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("decimals");
    // A step of 1 puts labels exactly 40 pixels apart, which is just enough; at 39 pixels the step
    // has to go up to 2.
    QTest::newRow("40 px") << 40 << 1.0 << 0;
    QTest::newRow("39 px") << 39 << 2.0 << 0;
    QTest::newRow("20 px") << 20 << 2.0 << 0;
    QTest::newRow("10 px") << 10 << 5.0 << 0;
    QTest::newRow("7 px") << 7 << 10.0 << 0;
    QTest::newRow("2 px") << 2 << 20.0 << 0;
    QTest::newRow("80 px") << 80 << 0.5 << 1;
    QTest::newRow("100 px") << 100 << 0.5 << 1;
    QTest::newRow("240 px") << 240 << 0.2 << 1;
    QTest::newRow("400 px") << 400 << 0.1 << 1;
    QTest::newRow("1000 px") << 1000 << 0.05 << 2;
}

// The smallest 1, 2 or 5 × 10^k whose labels are at least 40 pixels apart.
void TestAxisLabels::stepForUnit() {
    QFETCH(int, unitPixels);
    QFETCH(double, step);
    QFETCH(int, decimals);
    // QCOMPARE compares doubles with a relative tolerance, so steps such as 0.05 need not match
    // bit for bit.
    QCOMPARE(plotting::labelStep(unitPixels), step);
    QCOMPARE(plotting::decimalsForStep(plotting::labelStep(unitPixels)), decimals);
    QVERIFY(plotting::labelStep(unitPixels) * unitPixels >= 40 - 1e-9);
}

// Every multiple of the step inside the area, the origin left out; values grow upwards on
// the y axis.
void TestAxisLabels::labelsOfBothAxes() {
    plotting::GraphFrame frame;
    frame.AreaWidth = 200;
    frame.AreaHeight = 150;
    frame.OriginX = 100;
    frame.OriginY = 75;
    frame.UnitX = 40;
    frame.UnitY = 20;
    const std::vector<plotting::AxisLabel> xs = plotting::xAxisLabels(frame, Digits::European);
    // A value v sits at pixel 100 + 40v, so 3 would land on 220, outside the width of 200. The
    // extra parentheses keep the commas in the braces from splitting the macro's arguments.
    QCOMPARE(xs, (std::vector<plotting::AxisLabel>{{20, -2, "-2"}, {60, -1, "-1"},
                                                   {140, 1, "1"}, {180, 2, "2"}}));
    const std::vector<plotting::AxisLabel> ys = plotting::yAxisLabels(frame, Digits::ArabicIndic);
    // Units of 20 pixels give a step of 2, and 2 sits at 75 - 40 = 35. The minus sign stays ASCII
    // beside Arabic-Indic digits.
    QCOMPARE(ys, (std::vector<plotting::AxisLabel>{{115, -2, QStringLiteral("-٢")},
                                                   {35, 2, QStringLiteral("٢")}}));
    // An origin far off the area still numbers what the area shows.
    frame.OriginX = -1000;
    const std::vector<plotting::AxisLabel> far = plotting::xAxisLabels(frame, Digits::European);
    // Pixel 0 is 1000 / 40 = 25 units from the origin. Labels follow at 40, 80, 120 and 160; pixel
    // 200 equals the width and is left out.
    QCOMPARE(far.front().pixel, 0);
    QCOMPARE(far.front().text, QStringLiteral("25"));
    QCOMPARE(far.size(), std::size_t(5));
}

void TestAxisLabels::coordinatesOfAPixel_data() {
    QTest::addColumn<int>("unit");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("text");
    QTest::newRow("a whole point") << 40 << QPoint(360, 200) << 0 << "س = 1.00  ع = 1.00";
    QTest::newRow("a quarter") << 40 << QPoint(330, 250) << 0 << "س = 0.25  ع = -0.25";
    // One pixel is 1/5 = 0.2 of a unit, hence one decimal; at 200 pixels a unit it is 0.005, hence
    // three.
    QTest::newRow("small units") << 5 << QPoint(321, 239) << 0 << "س = 0.2  ع = 0.2";
    QTest::newRow("large units") << 200 << QPoint(321, 240) << 0 << "س = 0.005  ع = 0.000";
    QTest::newRow("Arabic digits") << 40 << QPoint(380, 240) << 1 << "س = ١٫٥٠  ع = ٠٫٠٠";
}

// Rounded to what one pixel can tell at the present units.
void TestAxisLabels::coordinatesOfAPixel() {
    QFETCH(int, unit);
    QFETCH(QPoint, pixel);
    QFETCH(int, digits);
    QFETCH(QString, text);
    plotting::GraphFrame frame;  // 640 × 480, origin in the middle
    frame.UnitX = frame.UnitY = unit;
    QString shown =
        plotting::coordinatesText(frame, pixel, digits ? Digits::ArabicIndic : Digits::European);
    // Each of the two numbers is wrapped in a left-to-right isolate (U+2066 to U+2069) within the
    // right-to-left text. The marks are counted first because remove() below edits the string in
    // place.
    QCOMPARE(shown.count(QChar(0x2066)), 2);
    QCOMPARE(shown.count(QChar(0x2069)), 2);
    QCOMPARE(shown.remove(QChar(0x2066)).remove(QChar(0x2069)), text);
}

QTEST_MAIN(TestAxisLabels)
#include "tst_axis_labels.moc"
