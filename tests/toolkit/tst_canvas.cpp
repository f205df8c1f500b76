// SPDX-License-Identifier: GPL-3.0-or-later

#include <QImage>
#include <QSet>
#include <QTest>

#include "toolkit/canvas.h"

using toolkit::Canvas;
using toolkit::PenMode;

namespace {

constexpr QRgb kBlue = 0xff0000ffu;
constexpr QRgb kYellow = 0xffffff00u;
constexpr QRgb kBlack = 0xff000000u;
constexpr QRgb kWhite = 0xffffffffu;
constexpr QRgb kRed = 0xffff0000u;

QImage filled(int w, int h, QRgb color) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// "x,y" of every pixel that is not the background colour.
QSet<QString> paintedPixels(const QImage& image, QRgb background) {
    QSet<QString> out;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background) out.insert(QStringLiteral("%1,%2").arg(x).arg(y));
        }
    }
    return out;
}

QSet<QString> pixelSet(const QStringList& list) {
    return QSet<QString>(list.begin(), list.end());
}

}  // namespace

class TestCanvas : public QObject {
    Q_OBJECT

private slots:
    void batchedLinesPaintAlikeAndReportOnce();
    void lineTo_data();
    void lineTo();
    void lineClippedLikeUnclipped_data();
    void lineClippedLikeUnclipped();
    void notXorIsItsOwnInverse();
    void closedPolylinePaintsEachVertexOnce();
    void fillRectExcludesRightAndBottom();
    void roundRectOutlineAndInterior();
    void roundRectInteriorCombinesWithBrushInNotXor();
    void roundRectLargeCornersCutCorners();
    void upperHalfDisc();
    void followsReplacedImage();
    void pixelOutsideIsInvalid();
    void thickLineStampsSquares_data();
    void thickLineStampsSquares();
    void thickLineClippedLikeUnclipped();
};

void TestCanvas::lineTo_data() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QStringList>("pixels");

    QTest::newRow("right, end excluded")
        << QPoint(1, 1) << QPoint(5, 1) << QStringList{"1,1", "2,1", "3,1", "4,1"};
    QTest::newRow("left") << QPoint(5, 1) << QPoint(2, 1) << QStringList{"5,1", "4,1", "3,1"};
    QTest::newRow("up") << QPoint(3, 6) << QPoint(3, 3) << QStringList{"3,6", "3,5", "3,4"};
    QTest::newRow("diagonal") << QPoint(0, 0) << QPoint(3, 3) << QStringList{"0,0", "1,1", "2,2"};
    QTest::newRow("shallow, half towards the end")
        << QPoint(0, 0) << QPoint(4, 1) << QStringList{"0,0", "1,0", "2,1", "3,1"};
    QTest::newRow("shallow reversed, half towards the end")
        << QPoint(4, 1) << QPoint(0, 0) << QStringList{"4,1", "3,1", "2,0", "1,0"};
    QTest::newRow("steep") << QPoint(0, 0) << QPoint(1, 4)
                           << QStringList{"0,0", "0,1", "1,2", "1,3"};
    QTest::newRow("one pixel per column")
        << QPoint(0, 0) << QPoint(6, 2) << QStringList{"0,0", "1,0", "2,1", "3,1", "4,1", "5,2"};
    QTest::newRow("to itself paints nothing") << QPoint(2, 2) << QPoint(2, 2) << QStringList{};
}

void TestCanvas::lineTo() {
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QStringList, pixels);

    QImage image = filled(8, 8, kBlue);
    Canvas canvas(&image);
    canvas.setPenColor(QColor(kYellow));
    canvas.moveTo(from.x(), from.y());
    canvas.lineTo(to.x(), to.y());

    QCOMPARE(paintedPixels(image, kBlue), pixelSet(pixels));
    QCOMPARE(canvas.penPos(), to);
    for (const QString& p : pixels) {
        const auto xy = p.split(',');
        QCOMPARE(image.pixel(xy[0].toInt(), xy[1].toInt()), kYellow);
    }
}

void TestCanvas::lineClippedLikeUnclipped_data() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::newRow("shallow through") << QPoint(-50, -20) << QPoint(60, 35);
    QTest::newRow("steep through") << QPoint(3, -70) << QPoint(15, 80);
    QTest::newRow("leaving on the left") << QPoint(10, 5) << QPoint(-90, 9);
    QTest::newRow("far beyond the bottom") << QPoint(5, 5) << QPoint(12, 95);
}

// A line crossing the image's edges paints the same pixels inside it as the same line on a
// larger image does.
void TestCanvas::lineClippedLikeUnclipped() {
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    const int offset = 100;

    QImage small = filled(20, 20, kBlue);
    Canvas smallCanvas(&small);
    smallCanvas.setPenColor(QColor(kYellow));
    smallCanvas.moveTo(from.x(), from.y());
    smallCanvas.lineTo(to.x(), to.y());

    QImage large = filled(220, 220, kBlue);
    Canvas largeCanvas(&large);
    largeCanvas.setPenColor(QColor(kYellow));
    largeCanvas.moveTo(from.x() + offset, from.y() + offset);
    largeCanvas.lineTo(to.x() + offset, to.y() + offset);

    QCOMPARE(small, large.copy(offset, offset, 20, 20));
    QVERIFY(!paintedPixels(small, kBlue).isEmpty());
}

void TestCanvas::notXorIsItsOwnInverse() {
    QImage image = filled(6, 3, kBlue);
    Canvas canvas(&image);
    canvas.setPenColor(QColor(kYellow));
    canvas.setPenMode(PenMode::NotXor);
    canvas.moveTo(0, 1);
    canvas.lineTo(6, 1);
    QCOMPARE(image.pixel(0, 1), kBlack);  // yellow XOR blue is white, complemented black
    QCOMPARE(image.pixel(5, 1), kBlack);
    QCOMPARE(image.pixel(0, 0), kBlue);

    canvas.moveTo(0, 1);
    canvas.lineTo(6, 1);
    QCOMPARE(image, filled(6, 3, kBlue));

    canvas.setPenMode(PenMode::Copy);
    canvas.moveTo(0, 2);
    canvas.lineTo(3, 2);
    QCOMPARE(image.pixel(1, 2), kYellow);
}

// In the not-XOR mode a pixel painted twice would show the background again: the closed
// triangle has every pixel of its outline painted once, and none at its vertices twice.
void TestCanvas::closedPolylinePaintsEachVertexOnce() {
    QImage image = filled(12, 12, kBlue);
    Canvas canvas(&image);
    canvas.setPenColor(QColor(kYellow));
    canvas.setPenMode(PenMode::NotXor);
    canvas.moveTo(7, 7);
    canvas.polyline({{5, 1}, {8, 4}, {2, 4}, {5, 1}});

    QCOMPARE(canvas.penPos(), QPoint(7, 7));
    // 3 + 6 + 3 pixels, the base crossing nothing.
    const QSet<QString> expected = pixelSet({"5,1", "6,2", "7,3",                       //
                                             "8,4", "7,4", "6,4", "5,4", "4,4", "3,4",  //
                                             "2,4", "3,3", "4,2"});
    QCOMPARE(paintedPixels(image, kBlue), expected);
    for (const QString& p : expected) {
        const auto xy = p.split(',');
        QCOMPARE(image.pixel(xy[0].toInt(), xy[1].toInt()), kBlack);
    }
}

void TestCanvas::fillRectExcludesRightAndBottom() {
    QImage image = filled(6, 6, kBlue);
    Canvas canvas(&image);
    canvas.setBrushColor(QColor(kRed));
    canvas.setPenMode(PenMode::NotXor);  // a filled rectangle replaces pixels in any mode
    canvas.fillRect(4, 3, 1, 1);         // corners either way round
    QCOMPARE(paintedPixels(image, kBlue), pixelSet({"1,1", "2,1", "3,1", "1,2", "2,2", "3,2"}));
    QCOMPARE(image.pixel(2, 2), kRed);
}

void TestCanvas::roundRectOutlineAndInterior() {
    QImage image = filled(8, 8, kBlue);
    Canvas canvas(&image);
    canvas.setPenColor(QColor(kYellow));
    canvas.setBrushColor(QColor(kRed));
    canvas.roundRect(1, 1, 6, 5, 1, 1);  // pixels 1..5 by 1..4

    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 1 && x <= 5 && y >= 1 && y <= 4;
            const bool edge = inside && (x == 1 || x == 5 || y == 1 || y == 4);
            const QRgb expected = !inside ? kBlue : edge ? kYellow : kRed;
            QVERIFY2(image.pixel(x, y) == expected,
                     qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
    }
}

void TestCanvas::roundRectInteriorCombinesWithBrushInNotXor() {
    QImage image = filled(5, 5, kBlue);
    Canvas canvas(&image);
    canvas.setPenColor(QColor(kYellow));
    canvas.setBrushColor(QColor(kRed));
    canvas.setPenMode(PenMode::NotXor);
    canvas.roundRect(0, 0, 5, 5, 1, 1);
    QCOMPARE(image.pixel(0, 0), kBlack);       // not (yellow xor blue)
    QCOMPARE(image.pixel(2, 2), 0xff00ff00u);  // not (red xor blue) is lime
    canvas.roundRect(0, 0, 5, 5, 1, 1);
    QCOMPARE(image, filled(5, 5, kBlue));
}

void TestCanvas::roundRectLargeCornersCutCorners() {
    QImage image = filled(12, 12, kBlue);
    Canvas canvas(&image);
    canvas.setPenColor(QColor(kYellow));
    canvas.setBrushColor(QColor(kRed));
    canvas.roundRect(0, 0, 12, 12, 6, 6);
    QCOMPARE(image.pixel(0, 0), kBlue);
    QCOMPARE(image.pixel(11, 11), kBlue);
    QCOMPARE(image.pixel(6, 0), kYellow);
    QCOMPARE(image.pixel(0, 6), kYellow);
    QCOMPARE(image.pixel(6, 6), kRed);
}

// The colour indicator's half disc: the ellipse bounded by (1, 1) and (99, 99), from the
// ray towards (99, 50) counter-clockwise to the ray towards (1, 50).
void TestCanvas::upperHalfDisc() {
    QImage image = filled(100, 100, kBlue);
    Canvas canvas(&image);
    canvas.setPenColor(QColor(kYellow));
    canvas.setBrushColor(QColor(kRed));
    canvas.pie(1, 1, 99, 99, 99, 50, 1, 50);

    // The straight edge is the row just above the centre, across the whole ellipse.
    for (int x = 1; x <= 98; ++x) QCOMPARE(image.pixel(x, 49), kYellow);
    QCOMPARE(image.pixel(0, 49), kBlue);
    QCOMPARE(image.pixel(99, 49), kBlue);
    for (int x = 0; x < 100; ++x) {
        QCOMPARE(image.pixel(x, 50), kBlue);  // nothing below the centre
        QCOMPARE(image.pixel(x, 0), kBlue);
    }
    QCOMPARE(image.pixel(49, 1), kYellow);  // top of the arc
    QCOMPARE(image.pixel(50, 1), kYellow);
    QCOMPARE(image.pixel(50, 25), kRed);
    QCOMPARE(image.pixel(2, 48), kRed);
    QCOMPARE(image.pixel(1, 48), kYellow);  // left end of the arc
    QCOMPARE(image.pixel(5, 5), kBlue);

    // Symmetric about the vertical through the centre, and every outline pixel borders the
    // outside while every brush pixel is enclosed.
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            QCOMPARE(image.pixel(x, y), image.pixel(99 - x, y));
            const QRgb p = image.pixel(x, y);
            if (p == kBlue) continue;
            const bool bordersOutside =
                image.pixel(x - 1, y) == kBlue || image.pixel(x + 1, y) == kBlue ||
                image.pixel(x, y - 1) == kBlue || image.pixel(x, y + 1) == kBlue;
            QCOMPARE(bordersOutside, p == kYellow);
        }
    }
}

// The canvas paints on whatever image its owner holds now, converting it to 32 bits.
void TestCanvas::followsReplacedImage() {
    QImage image = filled(4, 4, kBlue);
    Canvas canvas(&image);
    QRect painted;
    canvas.onPainted = [&](const QRect& r) { painted = r; };
    canvas.setPenColor(QColor(kYellow));

    QImage indexed(10, 10, QImage::Format_Indexed8);
    indexed.setColorTable({kWhite, kBlack});
    indexed.fill(0);
    image = indexed;
    canvas.moveTo(2, 8);
    canvas.lineTo(8, 8);

    QCOMPARE(image.format(), QImage::Format_RGB32);
    QCOMPARE(image.size(), QSize(10, 10));
    QCOMPARE(image.pixel(7, 8), kYellow);
    QCOMPARE(image.pixel(8, 8), kWhite);
    QCOMPARE(painted, QRect(2, 8, 6, 1));
    QCOMPARE(indexed.pixelIndex(7, 8), 0);  // the owner's old picture is untouched
}

void TestCanvas::pixelOutsideIsInvalid() {
    QImage image = filled(3, 3, kRed);
    Canvas canvas(&image);
    QCOMPARE(canvas.pixel(1, 1), QColor(kRed));
    QVERIFY(!canvas.pixel(3, 0).isValid());
    QVERIFY(!canvas.pixel(0, -1).isValid());
    Canvas none;
    QVERIFY(!none.pixel(0, 0).isValid());
    none.lineTo(5, 5);  // no image: nothing to paint, no crash
    QCOMPARE(none.penPos(), QPoint(5, 5));
}

// A line of a wide pen is the 1-pixel line with each pixel grown into a square of the pen's
// width: for width 3 one pixel on each side, for width 2 one pixel after.
void TestCanvas::thickLineStampsSquares_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("pixels");
    QTest::newRow("width 2, horizontal")
        << 2 << QStringList{"2,5", "3,5", "4,5", "2,6", "3,6", "4,6"};
    QTest::newRow("width 3, horizontal")
        << 3 << QStringList{"1,4", "2,4", "3,4", "4,4", "1,5", "2,5", "3,5", "4,5", "1,6", "2,6",
                            "3,6", "4,6"};
}

void TestCanvas::thickLineStampsSquares() {
    QFETCH(int, width);
    QFETCH(QStringList, pixels);
    QImage image = filled(10, 10, kBlue);
    Canvas canvas(&image);
    canvas.setPenColor(QColor::fromRgb(kYellow));
    canvas.setPenWidth(width);
    canvas.moveTo(2, 5);
    canvas.lineTo(4, 5);  // the end point (4, 5) is not painted: pixels 2 and 3
    QCOMPARE(paintedPixels(image, kBlue), pixelSet(pixels));
}

// Lines that start or end off the image paint, inside it, what the same lines paint on a
// larger image: the squares of pixels just off the edge reach in.
void TestCanvas::thickLineClippedLikeUnclipped() {
    const QList<QLine> lines{QLine(-5, 3, 14, 7), QLine(12, -3, 2, 11), QLine(-1, -1, -1, 12),
                             QLine(10, 2, 10, 9), QLine(3, 10, 8, 10)};
    for (const QLine& line : lines) {
        QImage small = filled(10, 10, kBlue);
        QImage large = filled(40, 40, kBlue);
        Canvas onSmall(&small);
        Canvas onLarge(&large);
        for (Canvas* canvas : {&onSmall, &onLarge}) {
            canvas->setPenColor(QColor::fromRgb(kYellow));
            canvas->setPenWidth(3);
        }
        onSmall.moveTo(line.x1(), line.y1());
        onSmall.lineTo(line.x2(), line.y2());
        onLarge.moveTo(line.x1() + 15, line.y1() + 15);
        onLarge.lineTo(line.x2() + 15, line.y2() + 15);
        QCOMPARE(small, large.copy(15, 15, 10, 10));
    }
}

// Lines drawn while a LineBatch lives paint the pixels they paint one by one, the pen mode
// changing on the way included, and are reported once, as the union of their rectangles,
// when the outermost batch ends.
void TestCanvas::batchedLinesPaintAlikeAndReportOnce() {
    const auto paint = [](Canvas& canvas) {
        canvas.setPenColor(QColor(kYellow));
        canvas.moveTo(-5, 3);
        canvas.lineTo(7, 9);    // enters from the left
        canvas.lineTo(7, 40);   // leaves at the bottom
        canvas.lineTo(30, -8);  // comes back steeply through the whole image
        canvas.setPenMode(toolkit::PenMode::NotXor);
        canvas.moveTo(0, 5);
        canvas.lineTo(19, 5);   // inverts what it crosses
        canvas.setPenMode(toolkit::PenMode::Copy);
        canvas.lineTo(19, 5);   // to itself: nothing
    };
    QImage one = filled(20, 20, kBlue);
    Canvas single(&one);
    std::vector<QRect> singly;
    single.onPainted = [&](const QRect& r) { singly.push_back(r); };
    paint(single);

    QImage all = filled(20, 20, kBlue);
    Canvas batched(&all);
    std::vector<QRect> together;
    batched.onPainted = [&](const QRect& r) { together.push_back(r); };
    {
        Canvas::LineBatch batch(batched);
        {
            Canvas::LineBatch inner(batched);  // inside another: ends nothing
            paint(batched);
        }
        QVERIFY(together.empty());
    }
    QCOMPARE(all, one);
    QCOMPARE(singly.size(), std::size_t{4});
    QRect united;
    for (const QRect& r : singly) united = united.united(r);
    QCOMPARE(together, std::vector<QRect>{united});
}

QTEST_MAIN(TestCanvas)
#include "tst_canvas.moc"
