// SPDX-License-Identifier: GPL-3.0-or-later

// The window on a screen of two device pixels per logical pixel (a 200% desktop): the
// drawing surfaces keep one pixel per logical pixel, and the drawing area shows each of
// them as a sharp 2 x 2 block.
#include <QAction>
#include <QPushButton>
#include <QScreen>

#include "form_fixture.h"
#include "plotting/frame.h"
#include "toolkit/picture_view.h"

using window::TFuncForm;

class TestHighDensity : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void surfacesKeepLogicalPixels();
    void drawingAreaShowsSharpBlocks();
    void sceneIsPaintedForTheDenseScreen();

private:
    // The window after its first curve.
    TFuncForm& drawnWindow(FormFixture& f);
};

void TestHighDensity::initTestCase() {
    setUpApplicationForTests();
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
}

TFuncForm& TestHighDensity::drawnWindow(FormFixture& f) {
    TFuncForm& form = f.createAndShow();
    QTest::mouseClick(f.find<QPushButton>("OkBtn"), Qt::LeftButton);
    QTest::mouseClick(f.find<QPushButton>("DrawBtn"), Qt::LeftButton);
    return form;
}

void TestHighDensity::surfacesKeepLogicalPixels() {
    FormFixture f;
    TFuncForm& form = drawnWindow(f);
    QCOMPARE(form.devicePixelRatio(), 2.0);
    auto* area = f.find<toolkit::PictureView>("funcimg1");
    QVERIFY(area->width() > 100 && area->height() > 100);
    // The window surface covers the area pixel for pixel, in logical pixels.
    QVERIFY(area->overlay() != nullptr);
    QCOMPARE(area->overlay()->size(), area->size());
    QCOMPARE(area->overlay()->devicePixelRatio(), 1.0);
    // The picture that is saved and printed keeps the title picture's size and one pixel
    // per logical pixel.
    QCOMPARE(area->picture().size(), QSize(616, 492));
    QCOMPARE(area->picture().devicePixelRatio(), 1.0);
    QCOMPARE(form.frame().AreaWidth, area->width());
}

void TestHighDensity::drawingAreaShowsSharpBlocks() {
    FormFixture f;
    drawnWindow(f);
    // The on-screen aids off: the area shows the surface alone.
    for (const char* aid :
         {"AxisNumbersM", "GridLinesM", "CoordinatesM", "LegendM", "TracePointM", "SpecialPointsM"}) {
        f.find<QAction>(aid)->trigger();
        QVERIFY(!f.find<QAction>(aid)->isChecked());
    }
    auto* area = f.find<toolkit::PictureView>("funcimg1");
    const QImage& surface = *area->overlay();
    const QImage shown = area->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), area->size() * 2);

    // Every device pixel is the colour of the logical pixel it belongs to: the frame (black
    // where its yellow pen crosses the blue background), the yellow curve, the blue
    // background, nothing in between.
    int yellow = 0;
    int black = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb expected = surface.pixel(x / 2, y / 2) | 0xff000000u;
            const QRgb pixel = shown.pixel(x, y);
            if (pixel != expected) {
                QFAIL(qPrintable(QStringLiteral("%1 instead of %2 at %3, %4")
                                     .arg(QColor(pixel).name(), QColor(expected).name())
                                     .arg(x)
                                     .arg(y)));
            }
            if (pixel == qRgb(255, 255, 0)) ++yellow;
            if (pixel == qRgb(0, 0, 0)) ++black;
        }
    }
    // There was something to blur: the axes run across the area and the curve crosses it
    // from side to side, each at least a block of 2 x 2 device pixels per logical pixel.
    const int w = area->width();
    const int h = area->height();
    QVERIFY2(black > 2 * (w + h), qPrintable(QString::number(black)));
    QVERIFY2(yellow > 2 * w, qPrintable(QString::number(yellow)));
}

// The scene is painted for the screen's own pixels: an image of twice the area's size,
// whose axes are crisp lines of whole device pixels and whose curve is smooth at that
// density, not made of 2 x 2 blocks.
void TestHighDensity::sceneIsPaintedForTheDenseScreen() {
    FormFixture f(formula::Arithmetic::Standard);
    TFuncForm& form = drawnWindow(f);
    auto* area = f.find<toolkit::PictureView>("funcimg1");
    area->repaint();
    QVERIFY(area->overlay() != nullptr);
    QCOMPARE(area->overlay()->devicePixelRatio(), 2.0);
    QCOMPARE(area->overlay()->size(), area->size() * 2);
    const QImage shown = area->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), area->size() * 2);

    const plotting::GraphFrame& frame = form.frame();
    const QRgb back = frame.BackColor.rgb();
    // Half a unit right of the origin, between the grid's lines: the x axis is the two rows
    // of the origin's pixel, in one colour; the rows beside it are the background's.
    const int x = 2 * (frame.OriginX + frame.UnitX / 2) + 1;
    const int row = 2 * frame.OriginY;
    QCOMPARE(shown.pixel(x, row), shown.pixel(x, row + 1));
    QVERIFY(shown.pixel(x, row) != back);
    QCOMPARE(shown.pixel(x, row - 1), back);
    QCOMPARE(shown.pixel(x, row + 2), back);

    // The sine's smooth edge: somewhere a 2 x 2 block of device pixels holds two colours.
    int mixedBlocks = 0;
    for (int y = 0; y + 1 < shown.height(); y += 2) {
        for (int bx = 0; bx + 1 < shown.width(); bx += 2) {
            const QRgb c = shown.pixel(bx, y);
            if (qBlue(c) > 200 && qRed(c) < 40) continue;  // the plain background
            if (shown.pixel(bx + 1, y) != c || shown.pixel(bx, y + 1) != c) ++mixedBlocks;
        }
    }
    QVERIFY2(mixedBlocks > frame.AreaWidth / 2, qPrintable(QString::number(mixedBlocks)));
}

int main(int argc, char* argv[]) {
    // A 200% screen, set before the application reads its screens.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestHighDensity test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_high_density.moc"
