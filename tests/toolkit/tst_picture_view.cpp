#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "toolkit/picture_view.h"

using toolkit::PictureView;

class TestPictureView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setLayoutDirection(Qt::RightToLeft); }
    void showsPictureUnstretchedFromTopLeft();
    void overlayIsShownOverThePicture();
    void mouseInAreaPixelsInRightToLeftWindow();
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
    view.setPicture(filled(20, 10, Qt::red));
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
    view.setPicture(filled(20, 20, Qt::red));
    const QImage overlay = filled(5, 5, Qt::green);
    view.setOverlay(&overlay);
    const QImage shown = view.grab().toImage();
    QCOMPARE(QColor(shown.pixel(4, 4)), QColor(Qt::green));
    QCOMPARE(QColor(shown.pixel(5, 4)), QColor(Qt::red));
    view.setOverlay(nullptr);
    QCOMPARE(QColor(view.grab().toImage().pixel(4, 4)), QColor(Qt::red));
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

QTEST_MAIN(TestPictureView)
#include "tst_picture_view.moc"
