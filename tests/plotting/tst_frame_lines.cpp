// SPDX-License-Identifier: GPL-3.0-or-later

#include <QTest>

#include "plotting/frame_lines.h"
#include "scene.h"

using test::kBlack;
using test::kBlue;
using test::kWhite;
using test::kYellow;

// Checks pixel by pixel how the coordinate frame is painted on a window image and a picture image.
// Each test builds its own scene, paints through plotting::DrawLines or plotting::MyLine, and
// compares both images with saved copies or fixed colours. The frame's lines are combined with the
// pixels beneath as NOT (pen XOR pixel): yellow on blue gives black, and yellow on that black
// gives blue again. A line pixel's colour therefore tells whether it was hit an odd or an even
// number of times.
class TestFrameLines : public QObject {
    Q_OBJECT

private slots:
    void twiceLeavesBothSurfacesAsTheyWere_data();
    void twiceLeavesBothSurfacesAsTheyWere();
    void geometry_data();
    void geometry();
    void markerInsideCombinesWithTheBrush();
    void myLinePaintsBothSurfacesWithoutTheEndPoint();
};

void TestFrameLines::twiceLeavesBothSurfacesAsTheyWere_data() {
    QTest::addColumn<QRect>("area");  // width, height
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<QSize>("units");
    QTest::addColumn<bool>("visible");  // whether any of the frame falls inside the area
    QTest::newRow("centred") << QRect(0, 0, 615, 473) << QPoint(307, 236) << QSize(40, 40) << true;
    // The x ticks are at columns 93 and 107. Of the y ticks, row 90 is inside and row 210 is below
    // the 200 rows, so clipping is covered too.
    QTest::newRow("unequal units")
        << QRect(0, 0, 300, 200) << QPoint(100, 150) << QSize(7, 60) << true;
    QTest::newRow("origin in a corner")
        << QRect(0, 0, 100, 80) << QPoint(0, 0) << QSize(40, 40) << true;
    // The y axis would be at column 140 of 100 and the x axis at row -30, so even the first pass
    // must change no pixel.
    QTest::newRow("origin far outside")
        << QRect(0, 0, 100, 80) << QPoint(140, -30) << QSize(2, 2) << false;
    QTest::newRow("tiny area") << QRect(0, 0, 3, 3) << QPoint(1, 1) << QSize(2, 2) << true;
}

void TestFrameLines::twiceLeavesBothSurfacesAsTheyWere() {
    QFETCH(QRect, area);
    QFETCH(QPoint, origin);
    QFETCH(QSize, units);
    QFETCH(bool, visible);
    test::Scene scene(area.width(), area.height(), origin.x(), origin.y(), units.width(),
                      units.height());
    // A curve already on the surfaces must come through too.
    scene.surfaces.both([](toolkit::Canvas& c) {
        c.setPenColor(QColor(Qt::red));
        c.moveTo(0, 0);
        c.lineTo(1000, 700);
    });
    const QImage window = scene.windowImage.copy();
    const QImage picture = scene.pictureImage.copy();

    plotting::DrawLines(scene.frame, scene.surfaces);
    // Without this check a DrawLines that paints nothing would pass the comparison after the
    // second call.
    QCOMPARE(scene.windowImage != window, visible);
    QCOMPARE(scene.pictureImage != picture, visible);
    plotting::DrawLines(scene.frame, scene.surfaces);

    QCOMPARE(scene.windowImage, window);
    QCOMPARE(scene.pictureImage, picture);
    // The combining pen mode must not outlast the call, or a curve drawn next would be mixed with
    // the background instead of replacing it.
    QCOMPARE(scene.windowCanvas.penMode(), toolkit::PenMode::Copy);
    QCOMPARE(scene.pictureCanvas.penMode(), toolkit::PenMode::Copy);
    QCOMPARE(scene.pictureCanvas.penColor(), scene.frame.LineColor);
}

// Area 40 x 30, origin (20, 15), units 8 across and 6 up, yellow on blue: the frame's
// pixels are black; pixels painted twice (crossings) show the blue beneath; the marker's
// inside is blue (the brush) combined with what lies there.
void TestFrameLines::geometry_data() {
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QRgb>("window");
    QTest::addColumn<QRgb>("picture");
    const auto row = [](const char* name, QPoint p, QRgb w, QRgb pic) {
        QTest::newRow(name) << p << w << pic;
    };
    const auto both = [&](const char* name, QPoint p, QRgb c) { row(name, p, c, c); };

    both("x axis starts at column 1", {0, 15}, kBlue);
    both("x axis first pixel", {1, 15}, kBlack);
    both("x axis last pixel", {38, 15}, kBlack);
    both("x arrow tip", {39, 15}, kBlack);
    both("x arrow lower side", {38, 16}, kBlack);
    both("x arrow upper side", {37, 14}, kBlack);
    both("x arrow base bottom", {35, 18}, kBlack);
    both("x arrow base top", {35, 13}, kBlack);
    // Black means an odd number of hits: the base and the side that meet in this corner must not
    // both paint it.
    both("x arrow base ends at its corner", {35, 12}, kBlack);
    both("x arrow base crossing the axis", {35, 15}, kBlue);
    both("beside the x arrow", {36, 15}, kBlack);
    both("y axis starts at row AH - 1", {20, 29}, kBlack);
    both("y axis", {20, 3}, kBlack);
    both("y arrow tip", {20, 1}, kBlack);
    both("above the y arrow", {20, 0}, kBlue);
    both("y arrow right side", {22, 3}, kBlack);
    both("y arrow left side", {18, 3}, kBlack);
    both("y arrow base right end", {23, 4}, kBlack);
    both("y arrow base left end", {17, 4}, kBlack);
    both("y arrow base crossing the axis", {20, 4}, kBlue);
    // An x unit of 8 puts the ticks at columns 28 and 12; each covers rows 12 to 18, 3 on either
    // side of row 15.
    both("right tick top", {28, 12}, kBlack);
    both("right tick bottom (7 pixels)", {28, 18}, kBlack);
    both("right tick ends short", {28, 19}, kBlue);
    both("right tick crossing the axis", {28, 15}, kBlue);
    both("left tick top", {12, 12}, kBlack);
    both("left tick crossing the axis", {12, 15}, kBlue);
    both("upper tick left end", {17, 9}, kBlack);
    both("upper tick right end (7 pixels)", {23, 9}, kBlack);
    both("upper tick ends short", {24, 9}, kBlue);
    both("upper tick crossing the axis", {20, 9}, kBlue);
    both("lower tick crossing the axis", {20, 21}, kBlue);
    both("lower tick left end", {17, 21}, kBlack);
    both("no tick at two units", {36, 12}, kBlue);
    both("background", {5, 5}, kBlue);
    // The window marker spans columns 17 to 23 and rows 12 to 18, the picture marker columns 18 to
    // 22 and rows 13 to 17, so this corner is untouched background in the picture.
    row("marker corner: 7 x 7 window, 5 x 5 picture", {17, 12}, kBlack, kBlue);
    row("marker far corner", {23, 18}, kBlack, kBlue);
    row("beyond the marker", {24, 18}, kBlue, kBlue);
    row("picture marker corner", {18, 13}, kWhite, kBlack);
    row("picture marker far corner", {22, 17}, kWhite, kBlack);
    row("marker edge on the x axis", {17, 15}, kBlue, kBlack);
    // In the window this pixel is inside the marker: the black axis combined with the blue brush
    // gives yellow. In the picture it is outline: black combined with the yellow pen gives blue.
    row("picture marker edge on the x axis", {18, 15}, kYellow, kBlue);
    row("marker edge on the y axis", {20, 12}, kBlue, kBlack);
    row("marker inside on the x axis", {19, 15}, kYellow, kYellow);
    row("marker inside", {19, 14}, kWhite, kWhite);
    // The two axes cancel to blue here, and the blue brush on blue then gives white.
    row("marker centre: both axes, then the inside", {20, 15}, kWhite, kWhite);
}

void TestFrameLines::geometry() {
    QFETCH(QPoint, pixel);
    QFETCH(QRgb, window);
    QFETCH(QRgb, picture);
    // The table's coordinates are worked out for exactly these numbers; change one and the rows
    // must be recomputed.
    test::Scene scene(40, 30, 20, 15, 8, 6);
    plotting::DrawLines(scene.frame, scene.surfaces);
    QCOMPARE(QColor(scene.windowImage.pixel(pixel)), QColor(window));
    QCOMPARE(QColor(scene.pictureImage.pixel(pixel)), QColor(picture));
}

// The inside of the marker is combined with whatever brush the surface holds (the colour
// indicator may have left another one); red on blue gives lime, red on a black axis aqua.
void TestFrameLines::markerInsideCombinesWithTheBrush() {
    test::Scene scene(40, 30, 20, 15, 8, 6);
    scene.surfaces.both([](toolkit::Canvas& c) { c.setBrushColor(QColor(255, 0, 0)); });
    plotting::DrawLines(scene.frame, scene.surfaces);
    QCOMPARE(QColor(scene.windowImage.pixel(19, 14)), QColor(0, 255, 0));
    QCOMPARE(QColor(scene.windowImage.pixel(19, 15)), QColor(0, 255, 255));
    QCOMPARE(QColor(scene.pictureImage.pixel(21, 16)), QColor(0, 255, 0));
    QCOMPARE(QColor(scene.pictureImage.pixel(18, 16)), QColor(kBlack));  // the outline: pen only
}

void TestFrameLines::myLinePaintsBothSurfacesWithoutTheEndPoint() {
    test::Scene scene(10, 10, 5, 5, 2, 2);
    scene.surfaces.both([](toolkit::Canvas& c) { c.setPenColor(QColor(Qt::yellow)); });
    plotting::MyLine(scene.surfaces, 2, 7, 2, 3);
    for (QImage* image : {&scene.windowImage, &scene.pictureImage}) {
        for (int y = 4; y <= 7; ++y) QCOMPARE(image->pixel(2, y), kYellow);
        QCOMPARE(image->pixel(2, 3), kBlue);
    }
    // The pen stops at the unpainted end point, so a line continued from there paints it once, as
    // its own first pixel.
    QCOMPARE(scene.windowCanvas.penPos(), QPoint(2, 3));
    QCOMPARE(scene.pictureCanvas.penPos(), QPoint(2, 3));
}

QTEST_MAIN(TestFrameLines)
#include "tst_frame_lines.moc"
