// SPDX-License-Identifier: GPL-3.0-or-later

#include <QTest>
#include <vector>

#include "plotting/frame_lines.h"
#include "plotting/frame_mouse.h"
#include "plotting/unit_boxes.h"
#include "scene.h"

using plotting::DragFlags;
using plotting::FrameCursor;
using plotting::FrameMouse;
using plotting::UnitBoxes;

// Plays mouse moves, presses and releases to FrameMouse and checks what becomes of the cursor, the
// drag flags, the unit boxes and the painted frame. A press over the origin or a tick sets a flag;
// later moves then shift the origin or change a unit until the release clears the flags. Results
// are read back from the frame state and the box values, and the images are compared with a
// freshly painted frame or a saved copy, so anything left behind by a move would show.
Q_DECLARE_METATYPE(FrameCursor)

namespace {

// A drawing area with its frame painted, the unit boxes and the mouse logic as the window
// wires them, and the cursors the mouse logic asked for.
struct Area {
    Area(int width, int height, int unit)
        : scene(width, height, width / 2, height / 2, unit, unit),
          Countx(UnitBoxes::kMinimum, UnitBoxes::kInitialMaximum, UnitBoxes::kStep, unit),
          CountY(UnitBoxes::kMinimum, UnitBoxes::kInitialMaximum, UnitBoxes::kStep, unit),
          units(painted, Countx, CountY, {}),
          mouse(painted, Countx, CountY, [this](FrameCursor c) { cursors.push_back(c); }) {
        units.connect();
        painted.show();
    }

    int OX() const { return scene.frame.OriginX; }
    int OY() const { return scene.frame.OriginY; }
    FrameCursor lastCursor() const { return cursors.empty() ? FrameCursor::Arrow : cursors.back(); }

    // A press at (x0, y0), moves through the points, no release.
    void drag(int x0, int y0, std::initializer_list<QPoint> path) {
        mouse.moved(x0, y0);
        mouse.pressed(x0, y0);
        for (QPoint p : path) mouse.moved(p.x(), p.y());
    }

    // Whether the surfaces hold exactly the frame of the present state on a cleared area.
    bool showsOnlyTheFrame() const {
        const plotting::GraphFrame& f = scene.frame;
        test::Scene expected(f.AreaWidth, f.AreaHeight, f.OriginX, f.OriginY, f.UnitX, f.UnitY);
        plotting::DrawLines(expected.frame, expected.surfaces);
        return scene.windowImage == expected.windowImage &&
               scene.pictureImage == expected.pictureImage;
    }

    // Members are initialised in this order, whatever the constructor's list says: painted needs
    // scene, units and mouse need painted and both boxes, and the cursor callback needs cursors to
    // exist before mouse. The callback captures this, so an Area must not be copied or moved.
    test::Scene scene;
    plotting::PaintedFrame painted{scene.frame, scene.surfaces};
    toolkit::SpinModel Countx;
    toolkit::SpinModel CountY;
    UnitBoxes units;
    std::vector<FrameCursor> cursors;
    FrameMouse mouse;
};

bool noDrag(const DragFlags& f) {
    return !f.DragOrigin && !f.DragUnitX && !f.DragUnitY;
}

}  // namespace

class TestFrameMouse : public QObject {
    Q_OBJECT

private slots:
    void zones_data();
    void zones();
    void originDragIsClamped_data();
    void originDragIsClamped();
    void xTickOntoAndPastTheOrigin();
    void xTickPastTheMaximum();
    void yTickWithEqualUnits();
    void yTickWithSeparateUnits();
    void releaseEndsEveryDrag();
    void dragMovesOnlyTheFrame();
    void noDragWhileBusy();
};

void TestFrameMouse::zones_data() {
    QTest::addColumn<int>("unit");
    QTest::addColumn<QPoint>("offset");  // from the origin
    QTest::addColumn<FrameCursor>("cursor");
    QTest::addColumn<int>("drag");  // 0 none, 1 origin, 2 x unit, 3 y unit

    // Each zone reaches 4 pixels from its centre in both directions, so 4 is in and 5 is out. With
    // unit 40 the x ticks are centred at offsets (40, 0) and (-40, 0), which makes (44, -4) a
    // corner of the right one.
    QTest::newRow("origin, 4 right and 4 below") << 40 << QPoint(4, 4) << FrameCursor::Cross << 1;
    QTest::newRow("origin, 4 left and 4 above") << 40 << QPoint(-4, -4) << FrameCursor::Cross << 1;
    QTest::newRow("5 right of the origin") << 40 << QPoint(5, 0) << FrameCursor::Arrow << 0;
    QTest::newRow("5 above the origin") << 40 << QPoint(0, -5) << FrameCursor::Arrow << 0;
    QTest::newRow("right x tick, 4 off")
        << 40 << QPoint(44, -4) << FrameCursor::SizeHorizontal << 2;
    QTest::newRow("left x tick") << 40 << QPoint(-40, 0) << FrameCursor::SizeHorizontal << 2;
    QTest::newRow("5 beyond the left x tick") << 40 << QPoint(-45, 0) << FrameCursor::Arrow << 0;
    QTest::newRow("lower y tick, 4 off") << 40 << QPoint(4, 44) << FrameCursor::SizeVertical << 3;
    QTest::newRow("upper y tick") << 40 << QPoint(0, -40) << FrameCursor::SizeVertical << 3;
    QTest::newRow("5 beside the upper y tick") << 40 << QPoint(5, -40) << FrameCursor::Arrow << 0;
    // With unit 2 the zones overlap: the right x tick's runs from -2 to 6 and contains (4, 0), but
    // the origin is preferred. The point (-5, 1) below is past the origin's zone and within the
    // left tick's, -6 to 2.
    QTest::newRow("small units: origin wins over the x tick")
        << 2 << QPoint(4, 0) << FrameCursor::Cross << 1;
    QTest::newRow("small units: x tick beyond the origin's zone")
        << 2 << QPoint(-5, 1) << FrameCursor::SizeHorizontal << 2;
    QTest::newRow("small units: y tick beyond the origin's zone")
        << 2 << QPoint(0, 6) << FrameCursor::SizeVertical << 3;
    QTest::newRow("small units: beside both") << 2 << QPoint(6, 6) << FrameCursor::Arrow << 0;
}

void TestFrameMouse::zones() {
    QFETCH(int, unit);
    QFETCH(QPoint, offset);
    QFETCH(FrameCursor, cursor);
    QFETCH(int, drag);
    Area a(615, 473, unit);
    const int x = a.OX() + offset.x(), y = a.OY() + offset.y();

    a.mouse.moved(x, y);
    QCOMPARE(a.lastCursor(), cursor);
    QVERIFY(noDrag(a.mouse.flags()));  // moving without a press drags nothing

    a.mouse.pressed(x, y);
    QCOMPARE(a.mouse.flags().DragOrigin, drag == 1);
    QCOMPARE(a.mouse.flags().DragUnitX, drag == 2);
    QCOMPARE(a.mouse.flags().DragUnitY, drag == 3);
}

void TestFrameMouse::originDragIsClamped_data() {
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QPoint>("origin");
    QTest::newRow("inside") << QPoint(100, 400) << QPoint(100, 400);
    // The limits include the area's width and height themselves, so the origin can come to rest at
    // column 615, one past the last pixel column, 614.
    QTest::newRow("past the right edge") << QPoint(700, 200) << QPoint(615, 200);
    QTest::newRow("past the left edge") << QPoint(-30, 200) << QPoint(0, 200);
    QTest::newRow("past the top edge") << QPoint(300, -10) << QPoint(300, 0);
    QTest::newRow("past the bottom edge") << QPoint(300, 600) << QPoint(300, 473);
    QTest::newRow("past the lower left corner") << QPoint(-5, 900) << QPoint(0, 473);
}

void TestFrameMouse::originDragIsClamped() {
    QFETCH(QPoint, to);
    QFETCH(QPoint, origin);
    Area a(615, 473, 40);
    const int ox = a.OX(), oy = a.OY();

    // The origin jumps to the mouse point itself, not by the distance moved since the press.
    a.drag(ox + 3, oy - 2, {});
    QVERIFY(a.mouse.flags().DragOrigin);
    // This move covers no distance since the press, yet the origin goes from (307, 236) to (310,
    // 234).
    a.mouse.moved(ox + 3, oy - 2);
    QCOMPARE(QPoint(a.OX(), a.OY()), QPoint(ox + 3, oy - 2));

    a.mouse.moved(to.x(), to.y());
    QCOMPARE(QPoint(a.OX(), a.OY()), origin);
    QCOMPARE(a.scene.frame.UnitX, 40);
    QVERIFY(a.showsOnlyTheFrame());
}

void TestFrameMouse::xTickOntoAndPastTheOrigin() {
    Area a(615, 473, 40);
    const int ox = a.OX(), oy = a.OY();
    a.drag(ox + 40, oy, {QPoint(ox, oy + 3)});
    // The distance to the origin is now 0, which ends up as 2; the 3 pixels of vertical offset
    // play no part. UnitY follows because the units start out equal.
    QCOMPARE(a.Countx.value(), 2);  // the box's minimum
    QCOMPARE(a.scene.frame.UnitX, 2);
    QCOMPARE(a.scene.frame.UnitY, 2);
    QVERIFY(a.showsOnlyTheFrame());

    // Past the origin the unit is the distance on that side.
    a.mouse.moved(ox - 30, oy + 50);
    // The drag begun on the right tick goes on across the origin: 30 to the left gives 30, not
    // -30, and the 50 below is ignored.
    QCOMPARE(a.Countx.value(), 30);
    QCOMPARE(a.scene.frame.UnitX, 30);
    QCOMPARE(a.CountY.value(), 30);
    QCOMPARE(a.scene.frame.UnitY, 30);
    QCOMPARE(QPoint(a.OX(), a.OY()), QPoint(ox, oy));
    QVERIFY(a.showsOnlyTheFrame());
}

void TestFrameMouse::xTickPastTheMaximum() {
    Area a(615, 473, 40);
    const int ox = a.OX(), oy = a.OY();
    const int maximum = UnitBoxes::maximumFor(a.scene.frame);  // 234 for this area
    a.drag(ox - 40, oy, {QPoint(ox - 100, oy), QPoint(ox + 300, oy)});
    // The box was built with kInitialMaximum, so its limit must have been replaced by the one for
    // this area. The last point is 300 from the origin, which is cut to 234.
    QCOMPARE(a.Countx.maximum(), maximum);
    QCOMPARE(a.Countx.value(), maximum);
    QCOMPARE(a.scene.frame.UnitX, maximum);
    QCOMPARE(a.scene.frame.UnitY, maximum);
    QVERIFY(a.showsOnlyTheFrame());
}

void TestFrameMouse::yTickWithEqualUnits() {
    Area a(615, 473, 40);
    const int ox = a.OX(), oy = a.OY();
    a.drag(ox, oy - 40, {QPoint(ox + 7, oy - 60)});
    QCOMPARE(a.Countx.value(), 60);
    QCOMPARE(a.CountY.value(), 60);
    QCOMPARE(a.scene.frame.UnitX, 60);
    QCOMPARE(a.scene.frame.UnitY, 60);
    QVERIFY(a.showsOnlyTheFrame());
}

void TestFrameMouse::yTickWithSeparateUnits() {
    Area a(615, 473, 40);
    a.units.equalUnitsClicked(false);
    const int ox = a.OX(), oy = a.OY();
    a.drag(ox, oy + 40, {QPoint(ox, oy + 70)});
    QCOMPARE(a.CountY.value(), 70);
    QCOMPARE(a.scene.frame.UnitY, 70);
    QCOMPARE(a.Countx.value(), 40);
    QCOMPARE(a.scene.frame.UnitX, 40);
    QVERIFY(a.showsOnlyTheFrame());

    // The x tick still stretches only the x unit.
    a.mouse.released();
    a.drag(ox + 40, oy, {QPoint(ox + 25, oy)});
    QCOMPARE(a.scene.frame.UnitX, 25);
    QCOMPARE(a.scene.frame.UnitY, 70);
    QVERIFY(a.showsOnlyTheFrame());
}

void TestFrameMouse::releaseEndsEveryDrag() {
    Area a(615, 473, 40);
    const int ox = a.OX(), oy = a.OY();
    // A second button pressed over a tick during an origin drag adds its drag; the origin's
    // goes first.
    a.drag(ox, oy, {});
    a.mouse.pressed(ox - 40, oy);
    QVERIFY(a.mouse.flags().DragOrigin);
    QVERIFY(a.mouse.flags().DragUnitX);
    a.mouse.moved(ox - 40, oy + 1);
    QCOMPARE(QPoint(a.OX(), a.OY()), QPoint(ox - 40, oy + 1));
    // Although its flag is set, the x unit is left alone in this move: the mouse is now on the new
    // origin, and a unit taken from that distance of 0 would have ended at 2.
    QCOMPARE(a.scene.frame.UnitX, 40);

    // Released over the origin: the arrow all the same, until the mouse moves again.
    a.mouse.released();
    QVERIFY(noDrag(a.mouse.flags()));
    QCOMPARE(a.lastCursor(), FrameCursor::Arrow);
    a.mouse.moved(ox + 100, oy + 100);
    QCOMPARE(QPoint(a.OX(), a.OY()), QPoint(ox - 40, oy + 1));
    QVERIFY(a.showsOnlyTheFrame());
}

void TestFrameMouse::dragMovesOnlyTheFrame() {
    Area a(200, 160, 20);
    // Take the frame off, draw a "curve" across the whole area through the origin and a
    // few background dots in another colour, and put the frame back.
    a.painted.hide();
    a.scene.surfaces.both([&](toolkit::Canvas& c) {
        c.setPenColor(a.scene.frame.LineColor);
        c.moveTo(0, 0);
        c.lineTo(200, 160);
        c.setPenColor(Qt::red);
        for (int x = 0; x < 200; x += 7) {
            c.moveTo(x, 80);
            c.lineTo(x + 1, 80);
        }
    });
    const QImage window = a.scene.windowImage.copy();
    const QImage picture = a.scene.pictureImage.copy();
    a.painted.show();

    a.drag(a.OX(), a.OY(), {QPoint(60, 40), QPoint(130, 110)});
    a.mouse.released();
    // Each drag starts where the one before left things: the origin at (130, 110) puts the right
    // tick at column 150, moving it to 165 makes both units 35, and so the upper tick is taken at
    // row 75 and brought to 98 for a unit of 12.
    a.drag(130 + 20, 110, {QPoint(130 + 35, 110)});
    a.mouse.released();
    a.drag(130, 110 - 35, {QPoint(130, 110 - 12)});
    a.mouse.released();
    QCOMPARE(QPoint(a.OX(), a.OY()), QPoint(130, 110));
    QCOMPARE(a.scene.frame.UnitX, 12);
    QVERIFY(a.scene.windowImage != window);

    // With the frame taken off, the area is as it was before any drag.
    a.painted.hide();
    QCOMPARE(a.scene.windowImage, window);
    QCOMPARE(a.scene.pictureImage, picture);
}

void TestFrameMouse::noDragWhileBusy() {
    Area a(615, 473, 40);
    bool tracing = true;
    a.mouse.setBusy([&] { return tracing; });
    const int ox = a.OX(), oy = a.OY();

    a.mouse.moved(ox, oy);
    QCOMPARE(a.lastCursor(), FrameCursor::Arrow);
    a.mouse.pressed(ox, oy);
    QVERIFY(noDrag(a.mouse.flags()));

    // A drag begun before the trace waits for its end.
    tracing = false;
    a.drag(ox, oy, {});
    tracing = true;
    // The move is ignored but the flag stays set, so the first move after the trace takes the
    // origin to column 307 + 50 = 357 with no new press.
    a.mouse.moved(ox + 50, oy);
    QCOMPARE(QPoint(a.OX(), a.OY()), QPoint(ox, oy));
    tracing = false;
    a.mouse.moved(ox + 50, oy);
    QCOMPARE(QPoint(a.OX(), a.OY()), QPoint(ox + 50, oy));

    tracing = true;
    // A release counts even while busy; otherwise the drag would resume after the trace with no
    // button held.
    a.mouse.released();
    QVERIFY(noDrag(a.mouse.flags()));
    QVERIFY(a.showsOnlyTheFrame());
}

QTEST_GUILESS_MAIN(TestFrameMouse)
#include "tst_frame_mouse.moc"
