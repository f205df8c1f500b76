// SPDX-License-Identifier: GPL-3.0-or-later

// Dragging the origin and the unit ticks with the mouse on the drawing area of the window:
// the hit zones, the cursors the window shows, clamping, the unit boxes, and that only the
// frame follows the mouse.
#include <QCheckBox>
#include <QList>
#include <QPushButton>

#include "drawing_fixture.h"
#include "toolkit/spin_box.h"

using drawing::Reference;
using window::TFuncForm;

Q_DECLARE_METATYPE(Qt::CursorShape)

namespace {

// Moves the mouse, with no button down, to a point of a widget. A move to where the
// pointer already is sends nothing, so it goes one pixel beside the point first.
void hover(QWidget* widget, QPoint pos) {
    QTest::mouseMove(widget, pos + QPoint(1, 0));
    QTest::mouseMove(widget, pos);
}

QPoint origin(const TFuncForm& form) {
    return QPoint(form.frame().OriginX, form.frame().OriginY);
}

int unitBox(const FormFixture& f, const char* name) {
    return f.find<toolkit::SpinBox>(name)->model().value();
}

// The largest unit length the boxes take once a unit has changed: half the shorter side
// of the drawing area, less 2.
int unitMaximum(const TFuncForm& form) {
    const plotting::GraphFrame& frame = form.frame();
    return (frame.AreaHeight < frame.AreaWidth ? frame.AreaHeight : frame.AreaWidth) / 2 - 2;
}

}  // namespace

class TestFrameMouseWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setUpApplicationForTests(); }
    void cursorOverTheZones_data();
    void cursorOverTheZones();
    void leavingTheAreaShowsTheArrow();
    void pressStartsADrag_data();
    void pressStartsADrag();
    void originDragIsClamped_data();
    void originDragIsClamped();
    void unitDrags_data();
    void unitDrags();
    void releaseEndsEveryDrag_data();
    void releaseEndsEveryDrag();
    void dragMovesOnlyTheFrame();
};

void TestFrameMouseWindow::cursorOverTheZones_data() {
    QTest::addColumn<QPoint>("offset");  // from the origin; units of 40
    QTest::addColumn<Qt::CursorShape>("cursor");
    QTest::newRow("origin") << QPoint(0, 0) << Qt::CrossCursor;
    QTest::newRow("origin zone, lower right corner") << QPoint(4, 4) << Qt::CrossCursor;
    QTest::newRow("origin zone, upper left corner") << QPoint(-4, -4) << Qt::CrossCursor;
    QTest::newRow("5 right of the origin") << QPoint(5, 0) << Qt::ArrowCursor;
    QTest::newRow("5 above the origin") << QPoint(0, -5) << Qt::ArrowCursor;
    QTest::newRow("right x tick") << QPoint(40, 0) << Qt::SizeHorCursor;
    QTest::newRow("left x tick") << QPoint(-40, 0) << Qt::SizeHorCursor;
    QTest::newRow("right x tick zone corner") << QPoint(44, -4) << Qt::SizeHorCursor;
    QTest::newRow("beyond the right x tick zone") << QPoint(45, 0) << Qt::ArrowCursor;
    QTest::newRow("left x tick zone, inner edge") << QPoint(-36, 0) << Qt::SizeHorCursor;
    QTest::newRow("between origin and left tick") << QPoint(-35, 0) << Qt::ArrowCursor;
    QTest::newRow("upper y tick") << QPoint(0, -40) << Qt::SizeVerCursor;
    QTest::newRow("lower y tick") << QPoint(0, 40) << Qt::SizeVerCursor;
    QTest::newRow("lower y tick zone corner") << QPoint(4, 44) << Qt::SizeVerCursor;
    QTest::newRow("below the lower y tick zone") << QPoint(0, 45) << Qt::ArrowCursor;
    QTest::newRow("elsewhere") << QPoint(100, -100) << Qt::ArrowCursor;
}

// The cursor is set on the main window; the drawing area has none of its own.
void TestFrameMouseWindow::cursorOverTheZones() {
    QFETCH(QPoint, offset);
    QFETCH(Qt::CursorShape, cursor);
    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    TFuncForm& form = *f.form;
    QWidget* picture = drawing::pictureView(f);
    const QPoint start = origin(form);
    // From a point with another cursor.
    hover(picture, start + (cursor == Qt::ArrowCursor ? QPoint(0, 0) : QPoint(100, -100)));
    QVERIFY(form.cursor().shape() != cursor);

    hover(picture, start + offset);

    QCOMPARE(form.cursor().shape(), cursor);
    QVERIFY(!picture->testAttribute(Qt::WA_SetCursor));
    // Moving over the zones drags nothing.
    QCOMPARE(origin(form), start);
    QCOMPARE(form.frame().UnitX, 40);
    QCOMPARE(form.frame().UnitY, 40);
}

// Out of the drawing area, over the panels, the cursor is the arrow again.
void TestFrameMouseWindow::leavingTheAreaShowsTheArrow() {
    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    TFuncForm& form = *f.form;
    hover(drawing::pictureView(f), origin(form));
    QCOMPARE(form.cursor().shape(), Qt::CrossCursor);

    hover(f.find<QWidget>("PanelR"), QPoint(90, 440));

    QCOMPARE(form.cursor().shape(), Qt::ArrowCursor);
}

void TestFrameMouseWindow::pressStartsADrag_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("press");    // from the origin; units of 40
    QTest::addColumn<QPoint>("move");     // from the origin as it was before the press
    QTest::addColumn<QPoint>("originMoved");
    QTest::addColumn<int>("unit");        // both units (they are equal)

    QTest::newRow("origin zone corner, left button")
        << Qt::LeftButton << QPoint(4, 4) << QPoint(30, 20) << QPoint(30, 20) << 40;
    QTest::newRow("origin zone corner, right button")
        << Qt::RightButton << QPoint(-4, 4) << QPoint(-30, 20) << QPoint(-30, 20) << 40;
    QTest::newRow("5 right of the origin: no drag")
        << Qt::LeftButton << QPoint(5, 0) << QPoint(30, 20) << QPoint(0, 0) << 40;
    QTest::newRow("right x tick") << Qt::LeftButton << QPoint(40, 0) << QPoint(60, 7)
                                  << QPoint(0, 0) << 60;
    QTest::newRow("left x tick, middle button")
        << Qt::MiddleButton << QPoint(-44, 3) << QPoint(-70, 10) << QPoint(0, 0) << 70;
    QTest::newRow("upper y tick") << Qt::LeftButton << QPoint(2, -40) << QPoint(5, -50)
                                  << QPoint(0, 0) << 50;
    QTest::newRow("5 below the lower y tick: no drag")
        << Qt::LeftButton << QPoint(0, 45) << QPoint(0, 80) << QPoint(0, 0) << 40;
}

void TestFrameMouseWindow::pressStartsADrag() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, press);
    QFETCH(QPoint, move);
    QFETCH(QPoint, originMoved);
    QFETCH(int, unit);
    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    TFuncForm& form = *f.form;
    QWidget* picture = drawing::pictureView(f);
    const QPoint start = origin(form);

    QTest::mousePress(picture, button, {}, start + press);
    QTest::mouseMove(picture, start + move);
    QTest::mouseRelease(picture, button, {}, start + move);

    QCOMPARE(origin(form), start + originMoved);
    QCOMPARE(form.frame().UnitX, unit);
    QCOMPARE(form.frame().UnitY, unit);
    QCOMPARE(unitBox(f, "Countx"), unit);
    QCOMPARE(unitBox(f, "CountY"), unit);
}

void TestFrameMouseWindow::originDragIsClamped_data() {
    QTest::addColumn<QPoint>("target");    // in the drawing area's pixels; -1: its width or height
    QTest::addColumn<QPoint>("expected");  // -1: the area's width or height
    QTest::newRow("past the right edge") << QPoint(-1, 100) << QPoint(-1, 100);
    QTest::newRow("past the top edge") << QPoint(120, -30) << QPoint(120, 0);
    QTest::newRow("past the left and bottom edges") << QPoint(-20, -1) << QPoint(0, -1);
    // (A point (0, 0) would stand for the widget's centre in QTest.)
    QTest::newRow("past the left edge on the top row") << QPoint(-3, 0) << QPoint(0, 0);
}

void TestFrameMouseWindow::originDragIsClamped() {
    QFETCH(QPoint, target);
    QFETCH(QPoint, expected);
    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    TFuncForm& form = *f.form;
    const int width = form.frame().AreaWidth;
    const int height = form.frame().AreaHeight;
    // -1 stands for beyond the far edge (the target) or the far edge itself (the result).
    const QPoint to(target.x() == -1 ? width + 40 : target.x(), target.y() == -1 ? height + 25 : target.y());
    const QPoint result(expected.x() == -1 ? width : expected.x(), expected.y() == -1 ? height : expected.y());
    QWidget* picture = drawing::pictureView(f);

    QTest::mousePress(picture, Qt::LeftButton, {}, origin(form));
    QTest::mouseMove(picture, (origin(form) + to) / 2);
    QTest::mouseMove(picture, to);
    QTest::mouseRelease(picture, Qt::LeftButton, {}, to);

    QCOMPARE(origin(form), result);
    QCOMPARE(form.cursor().shape(), Qt::ArrowCursor);
}

void TestFrameMouseWindow::unitDrags_data() {
    QTest::addColumn<bool>("equalUnits");
    QTest::addColumn<QPoint>("press");         // from the origin
    QTest::addColumn<QList<QPoint>>("moves");  // from the origin; x -1000: beyond the maximum
    QTest::addColumn<int>("unitX");            // -1: the boxes' maximum
    QTest::addColumn<int>("unitY");

    QTest::newRow("x tick onto the origin: the minimum")
        << true << QPoint(40, 0) << QList<QPoint>{{20, 0}, {0, 0}} << 2 << 2;
    QTest::newRow("x tick past the origin: the distance on the other side")
        << true << QPoint(40, 0) << QList<QPoint>{{0, 0}, {-25, 3}} << 25 << 25;
    QTest::newRow("x tick past the maximum: the maximum")
        << true << QPoint(40, 0) << QList<QPoint>{{300, 0}, {301, 0}} << -1 << -1;
    QTest::newRow("y tick 60 away, equal units: both 60")
        << true << QPoint(0, -40) << QList<QPoint>{{0, -60}} << 60 << 60;
    QTest::newRow("y tick 60 away, separate units: the y unit only")
        << false << QPoint(0, -40) << QList<QPoint>{{0, -60}} << 40 << 60;
    QTest::newRow("lower y tick past the origin, separate units")
        << false << QPoint(0, 40) << QList<QPoint>{{0, 0}, {3, -33}} << 40 << 33;
    QTest::newRow("x tick, separate units: the x unit only")
        << false << QPoint(-40, 0) << QList<QPoint>{{-75, 0}} << 75 << 40;
}

// The unit boxes show what the drags set, and the frame is the one of the new units.
void TestFrameMouseWindow::unitDrags() {
    QFETCH(bool, equalUnits);
    QFETCH(QPoint, press);
    QFETCH(QList<QPoint>, moves);
    QFETCH(int, unitX);
    QFETCH(int, unitY);
    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    TFuncForm& form = *f.form;
    if (!equalUnits) QTest::mouseClick(f.find<QCheckBox>("NormCheck"), Qt::LeftButton);
    QCOMPARE(form.frame().EqualUnits, equalUnits);
    QCOMPARE(f.find<QWidget>("CountY")->isVisible(), !equalUnits);
    Reference expected(f);
    drawing::pressDraw(f);
    const plotting::GraphFrame before = form.frame();
    expected.clear(before);
    expected.trace(before, "جـا(س)");
    QWidget* picture = drawing::pictureView(f);
    const QPoint start = origin(form);

    QTest::mousePress(picture, Qt::LeftButton, {}, start + press);
    for (QPoint move : moves) QTest::mouseMove(picture, start + move);
    QTest::mouseRelease(picture, Qt::LeftButton, {}, start + moves.last());

    if (unitX == -1) unitX = unitMaximum(form);
    if (unitY == -1) unitY = unitMaximum(form);
    QCOMPARE(form.frame().UnitX, unitX);
    QCOMPARE(form.frame().UnitY, unitY);
    QCOMPARE(unitBox(f, "Countx"), unitX);
    QCOMPARE(unitBox(f, "CountY"), unitY);
    QCOMPARE(origin(form), start);
    // The frame was taken off and painted again with the new units; the curve stayed.
    expected.frameLines(before);
    expected.frameLines(form.frame());
    COMPARE_SURFACES(f, expected);
}

void TestFrameMouseWindow::releaseEndsEveryDrag_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left") << Qt::LeftButton;
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

// Releasing any button ends the drag and shows the arrow, even over a zone, until the
// mouse moves again.
void TestFrameMouseWindow::releaseEndsEveryDrag() {
    QFETCH(Qt::MouseButton, button);
    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    TFuncForm& form = *f.form;
    QWidget* picture = drawing::pictureView(f);
    const QPoint start = origin(form);

    QTest::mousePress(picture, button, {}, start);
    // Each move shows the cursor of the zone under the mouse as the frame was before it.
    QTest::mouseMove(picture, start + QPoint(3, 3));
    QTest::mouseMove(picture, start + QPoint(6, 6));
    QCOMPARE(form.cursor().shape(), Qt::CrossCursor);
    QTest::mouseRelease(picture, button, {}, start + QPoint(6, 6));
    QCOMPARE(origin(form), start + QPoint(6, 6));
    // Over the origin, but the arrow.
    QCOMPARE(form.cursor().shape(), Qt::ArrowCursor);

    // The drag has ended: moving takes the origin nowhere.
    hover(picture, start + QPoint(60, 50));
    QCOMPARE(origin(form), start + QPoint(6, 6));
    hover(picture, start + QPoint(6, 6));
    QCOMPARE(form.cursor().shape(), Qt::CrossCursor);
    QCOMPARE(origin(form), start + QPoint(6, 6));
}

// A drag moves the frame only: the curve stays where it was, and the next draw command
// traces with the new origin and units.
void TestFrameMouseWindow::dragMovesOnlyTheFrame() {
    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    TFuncForm& form = *f.form;
    Reference expected(f);
    drawing::pressDraw(f);
    const plotting::GraphFrame drawn = form.frame();
    expected.clear(drawn);
    expected.trace(drawn, "جـا(س)");
    COMPARE_SURFACES(f, expected);
    QWidget* picture = drawing::pictureView(f);

    // The origin, through several moves, then the right x tick.
    const QPoint start = origin(form);
    QTest::mousePress(picture, Qt::LeftButton, {}, start + QPoint(2, -3));
    for (const QPoint to : {QPoint(10, 5), QPoint(-20, 40), QPoint(-50, 30)}) {
        QTest::mouseMove(picture, start + to);
    }
    QTest::mouseRelease(picture, Qt::LeftButton, {}, start + QPoint(-50, 30));
    const QPoint moved = start + QPoint(-50, 30);
    QCOMPARE(origin(form), moved);
    QTest::mousePress(picture, Qt::LeftButton, {}, moved + QPoint(40, 0));
    QTest::mouseMove(picture, moved + QPoint(53, 0));
    QTest::mouseMove(picture, moved + QPoint(65, 0));
    QTest::mouseRelease(picture, Qt::LeftButton, {}, moved + QPoint(65, 0));
    QCOMPARE(form.frame().UnitX, 65);
    QCOMPARE(form.frame().UnitY, 65);

    // Painting the frame in the not-XOR mode twice leaves nothing, so all the moves come
    // to: the first frame taken off, the last one painted.
    expected.frameLines(drawn);
    expected.frameLines(form.frame());
    COMPARE_SURFACES(f, expected);

    drawing::pressDraw(f);
    expected.clear(form.frame());
    expected.trace(form.frame(), "جـا(س)");
    COMPARE_SURFACES(f, expected);
    QVERIFY(f.dialogs.messages.isEmpty());
}

QTEST_MAIN(TestFrameMouseWindow)
#include "tst_frame_mouse_window.moc"
