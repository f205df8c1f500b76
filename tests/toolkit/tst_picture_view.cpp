// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <cstdlib>

#include "toolkit/picture_view.h"

using toolkit::PictureView;

class TestPictureView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setLayoutDirection(Qt::RightToLeft); }
    void showsPictureUnstretchedFromTopLeft();
    void overlayIsShownOverThePicture();
    void overlayOverTheWholeView_data();
    void overlayOverTheWholeView();
    void backgroundShowsUnderTranslucentOverlay();
    void mouseInAreaPixelsInRightToLeftWindow();
    void scaledWithoutSmoothing_data();
    void scaledWithoutSmoothing();
    void onePicturePixelPerLogicalPixel();
};

namespace {

QImage filled(int w, int h, QColor colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

}  // namespace

void TestPictureView::showsPictureUnstretchedFromTopLeft() {
    QWidget window;  // right to left, as the application is
    PictureView view(&window);
    view.setGeometry(0, 0, 60, 40);
    QPalette palette = view.palette();
    palette.setColor(QPalette::Window, Qt::white);
    view.setPalette(palette);
    const QImage picture = filled(20, 10, Qt::red);
    view.setPicture(&picture);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(view.layoutDirection(), Qt::LeftToRight);
    const QImage shown = view.grab().toImage();
    QCOMPARE(shown.size(), QSize(60, 40));
    QCOMPARE(QColor(shown.pixel(0, 0)), QColor(Qt::red));
    QCOMPARE(QColor(shown.pixel(19, 9)), QColor(Qt::red));
    QCOMPARE(QColor(shown.pixel(20, 0)), QColor(Qt::white));
    QCOMPARE(QColor(shown.pixel(0, 10)), QColor(Qt::white));
    QCOMPARE(QColor(shown.pixel(59, 39)), QColor(Qt::white));
}

void TestPictureView::overlayIsShownOverThePicture() {
    PictureView view;
    view.resize(30, 30);
    const QImage picture = filled(20, 20, Qt::red);
    view.setPicture(&picture);
    const QImage overlay = filled(5, 5, Qt::green);
    view.setOverlay(&overlay);
    const QImage shown = view.grab().toImage();
    QCOMPARE(QColor(shown.pixel(4, 4)), QColor(Qt::green));
    QCOMPARE(QColor(shown.pixel(5, 4)), QColor(Qt::red));
    view.setOverlay(nullptr);
    QCOMPARE(QColor(view.grab().toImage().pixel(4, 4)), QColor(Qt::red));
}

// An overlay over the whole view hides the picture when it is opaque, and lets it show
// through where it is translucent.
void TestPictureView::overlayOverTheWholeView_data() {
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<QColor>("overlayColour");
    QTest::addColumn<QColor>("shown");
    QTest::newRow("opaque") << QImage::Format_RGB32 << QColor(Qt::green) << QColor(Qt::green);
    QTest::newRow("translucent") << QImage::Format_ARGB32 << QColor(0, 255, 0, 128)
                                 << QColor(127, 128, 0);
}

void TestPictureView::overlayOverTheWholeView() {
    QFETCH(QImage::Format, format);
    QFETCH(QColor, overlayColour);
    QFETCH(QColor, shown);
    PictureView view;
    view.resize(30, 20);
    const QImage picture = filled(40, 40, Qt::red);
    view.setPicture(&picture);
    QImage overlay(view.size(), format);
    overlay.fill(overlayColour);
    view.setOverlay(&overlay);
    const QImage grabbed = view.grab().toImage();
    for (const QPoint at : {QPoint(0, 0), QPoint(29, 19), QPoint(15, 10)}) {
        const QColor pixel = grabbed.pixelColor(at);
        QVERIFY2(std::abs(pixel.red() - shown.red()) <= 2 && std::abs(pixel.green() - shown.green()) <= 2 &&
                     pixel.blue() == shown.blue(),
                 qPrintable(pixel.name()));
    }
}

// The view paints its own background, only where no opaque image lies: under a translucent
// overlay beyond the picture, the overlay is blended with the background, not with the
// window behind the view.
void TestPictureView::backgroundShowsUnderTranslucentOverlay() {
    QWidget window;
    QPalette windowPalette = window.palette();
    windowPalette.setColor(QPalette::Window, Qt::black);
    window.setPalette(windowPalette);
    PictureView view(&window);
    view.setGeometry(0, 0, 30, 20);
    QPalette palette = view.palette();
    palette.setColor(QPalette::Window, Qt::white);
    view.setPalette(palette);
    const QImage picture = filled(10, 10, Qt::red);
    view.setPicture(&picture);
    QImage overlay(20, 20, QImage::Format_ARGB32);
    overlay.fill(QColor(0, 0, 255, 128));
    view.setOverlay(&overlay);
    window.resize(40, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage shown = window.grab().toImage();
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
               std::abs(a.blue() - b.blue()) <= 2;
    };
    struct Case {
        QPoint at;
        QColor expected;
    };
    const Case cases[] = {
        {QPoint(5, 5), QColor(127, 0, 128)},     // overlay over the picture
        {QPoint(15, 15), QColor(127, 127, 255)},  // overlay over the background
        {QPoint(25, 5), QColor(Qt::white)},       // background alone
        {QPoint(35, 25), QColor(Qt::black)},      // the window beyond the view
    };
    for (const Case& c : cases) {
        const QColor pixel = shown.pixelColor(c.at);
        QVERIFY2(near(pixel, c.expected), qPrintable(QStringLiteral("%1,%2: %3")
                                                         .arg(c.at.x())
                                                         .arg(c.at.y())
                                                         .arg(pixel.name())));
    }
}

void TestPictureView::mouseInAreaPixelsInRightToLeftWindow() {
    QWidget window;
    PictureView view(&window);
    view.setGeometry(0, 0, 100, 80);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy pressed(&view, &PictureView::mousePressed);
    QSignalSpy moved(&view, &PictureView::mouseMoved);
    QSignalSpy released(&view, &PictureView::mouseReleased);

    QTest::mousePress(&view, Qt::RightButton, Qt::ShiftModifier, QPoint(7, 3));
    QTest::mouseMove(&view, QPoint(30, 12));
    QTest::mouseRelease(&view, Qt::RightButton, Qt::NoModifier, QPoint(31, 13));

    QCOMPARE(pressed.size(), 1);
    QCOMPARE(pressed[0][0].value<Qt::MouseButton>(), Qt::RightButton);
    QCOMPARE(pressed[0][1].value<Qt::KeyboardModifiers>(),
             Qt::KeyboardModifiers(Qt::ShiftModifier));
    QCOMPARE(pressed[0][2].toPoint(), QPoint(7, 3));  // x from the left, as on paper
    QVERIFY(!moved.isEmpty());
    QCOMPARE(moved.last()[2].toPoint(), QPoint(30, 12));
    QCOMPARE(released.size(), 1);
    QCOMPARE(released[0][2].toPoint(), QPoint(31, 13));
}

namespace {

// A blue picture crossed by one-pixel yellow lines: a row, a column and a diagonal, as the
// frame and a curve are drawn.
QImage linedPicture() {
    QImage image = filled(30, 20, Qt::blue);
    for (int x = 0; x < image.width(); ++x) image.setPixelColor(x, 5, Qt::yellow);
    for (int y = 0; y < image.height(); ++y) image.setPixelColor(7, y, Qt::yellow);
    for (int i = 0; i < image.height(); ++i) image.setPixelColor(i + 10, i, Qt::yellow);
    return image;
}

// What a view of `size` shows at logical pixel (x, y): the overlay over the picture over
// the background.
QColor shownAt(int x, int y, const QImage& picture, const QImage& overlay, QColor background) {
    if (overlay.rect().contains(x, y)) return overlay.pixelColor(x, y);
    if (picture.rect().contains(x, y)) return picture.pixelColor(x, y);
    return background;
}

}  // namespace

// On a screen of 2 or 3 device pixels per logical pixel every picture pixel becomes a
// square block of its own colour; at 1.5 the blocks differ in size, and still no pixel is a
// blend of two colours.
void TestPictureView::scaledWithoutSmoothing_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("200%") << qreal(2);
    QTest::newRow("300%") << qreal(3);
    QTest::newRow("150%") << qreal(1.5);
}

void TestPictureView::scaledWithoutSmoothing() {
    QFETCH(qreal, ratio);
    PictureView view;
    view.resize(40, 30);
    QPalette palette = view.palette();
    palette.setColor(QPalette::Window, Qt::white);
    view.setPalette(palette);
    const QImage picture = linedPicture();
    view.setPicture(&picture);
    // The window surface over the picture: green with a red column.
    QImage overlay = filled(12, 8, Qt::green);
    for (int y = 0; y < overlay.height(); ++y) overlay.setPixelColor(4, y, Qt::red);
    view.setOverlay(&overlay);

    QImage shown((QSizeF(view.size()) * ratio).toSize(), QImage::Format_RGB32);
    shown.setDevicePixelRatio(ratio);
    shown.fill(Qt::black);
    view.render(&shown);

    const QList<QColor> colours{Qt::white, Qt::blue, Qt::yellow, Qt::green, Qt::red};
    const bool whole = ratio == std::floor(ratio);
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QColor pixel = shown.pixelColor(x, y);
            const QString where = QStringLiteral("%1 at %2, %3").arg(pixel.name()).arg(x).arg(y);
            QVERIFY2(colours.contains(pixel), qPrintable(where));
            if (whole) {
                const int lx = x / int(ratio);
                const int ly = y / int(ratio);
                QVERIFY2(pixel == shownAt(lx, ly, view.picture(), overlay, Qt::white),
                         qPrintable(where));
            }
        }
    }
}

// A picture made for a denser screen is still shown one pixel per logical pixel, as it is
// saved and printed.
void TestPictureView::onePicturePixelPerLogicalPixel() {
    PictureView view;
    view.resize(60, 40);
    QImage dense = filled(20, 10, Qt::red);
    dense.setDevicePixelRatio(2);
    view.setPicture(&dense);
    const QImage shown = view.grab().toImage();
    QCOMPARE(QColor(shown.pixel(19, 9)), QColor(Qt::red));
    QVERIFY(QColor(shown.pixel(20, 9)) != QColor(Qt::red));
    QVERIFY(QColor(shown.pixel(19, 10)) != QColor(Qt::red));
}

QTEST_MAIN(TestPictureView)
#include "tst_picture_view.moc"
