// SPDX-License-Identifier: GPL-3.0-or-later

#include <QTest>
#include <memory>
#include <vector>

#include "plotting/frame_lines.h"
#include "plotting/unit_boxes.h"
#include "scene.h"

using plotting::UnitBoxes;

namespace {

// The unit boxes of a window whose frame is on its surfaces.
struct Boxes {
    // Members are built in the order they are declared, not in the order written here, so the
    // scene, both boxes and the vector exist before units receives them. The origin is the centre
    // by whole division: 615 x 473 puts it at (307, 236), with 40 pixels a unit on both axes.
    Boxes(int width, int height)
        : scene(width, height, width / 2, height / 2, 40, 40),
          units(painted, Countx, CountY, [this](bool shown) { countYShown.push_back(shown); }) {
        // The tests only step the boxes, so this link is what carries their changes to the frame.
        units.connect();
        painted.show();
    }

    // The surfaces as a clearing draw would leave them for the present frame.
    bool showsFrameFor(int unitX, int unitY) const {
        // A fresh scene of the same size and origin is drawn once with the wanted units and
        // compared pixel by pixel. Lines left over from an earlier unit make the images differ, so
        // this also proves that the old frame was removed.
        test::Scene expected(scene.frame.AreaWidth, scene.frame.AreaHeight, scene.frame.OriginX,
                             scene.frame.OriginY, unitX, unitY);
        plotting::DrawLines(expected.frame, expected.surfaces);
        return scene.windowImage == expected.windowImage &&
               scene.pictureImage == expected.pictureImage;
    }

    test::Scene scene;
    plotting::PaintedFrame painted{scene.frame, scene.surfaces};
    toolkit::SpinModel Countx{UnitBoxes::kMinimum, UnitBoxes::kInitialMaximum, UnitBoxes::kStep,
                              UnitBoxes::kInitialValue};
    toolkit::SpinModel CountY{UnitBoxes::kMinimum, UnitBoxes::kInitialMaximum, UnitBoxes::kStep,
                              UnitBoxes::kInitialValue};
    // Holds every call of the callback in order: empty means CountY was never shown or hidden, and
    // {true, false} means shown, then hidden.
    std::vector<bool> countYShown;
    // Keep this last, since its constructor is given the members above, and it is then also
    // destroyed before them.
    UnitBoxes units;
};

}  // namespace

class TestUnitBoxes : public QObject {
    Q_OBJECT

private slots:
    void upArrowWithEqualUnitsSetsBoth();
    void firstChangeSetsBothMaxima_data();
    void firstChangeSetsBothMaxima();
    void equalUnitsSwitch();
    void countYIgnoredWhileUnitsAreEqual();
    void countYChangeSetsBothMaxima();
};

void TestUnitBoxes::upArrowWithEqualUnitsSetsBoth() {
    Boxes b(615, 473);
    b.Countx.stepUp();
    QCOMPARE(b.Countx.value(), 45);
    QCOMPARE(b.CountY.value(), 45);
    QCOMPARE(b.scene.frame.UnitX, 45);
    QCOMPARE(b.scene.frame.UnitY, 45);
    QVERIFY(b.countYShown.empty());  // CountY stays hidden
    QVERIFY(b.showsFrameFor(45, 45));
}

void TestUnitBoxes::firstChangeSetsBothMaxima_data() {
    QTest::addColumn<QSize>("area");
    QTest::addColumn<int>("maximum");
    // The maxima equal half the smaller side, rounded down, less 2: 473 gives 236 - 2 = 234, and
    // 500 gives 250 - 2 = 248.
    QTest::newRow("615 x 473: half the height") << QSize(615, 473) << 234;
    QTest::newRow("500 x 500: half the width") << QSize(500, 500) << 248;
    QTest::newRow("400 x 700: half the width") << QSize(400, 700) << 198;
}

void TestUnitBoxes::firstChangeSetsBothMaxima() {
    QFETCH(QSize, area);
    QFETCH(int, maximum);
    Boxes b(area.width(), area.height());
    // Connecting and showing must leave the maximum alone; only the step below may change it.
    QCOMPARE(b.Countx.maximum(), UnitBoxes::kInitialMaximum);
    b.Countx.stepUp();
    QCOMPARE(b.Countx.maximum(), maximum);
    QCOMPARE(b.CountY.maximum(), maximum);
}

void TestUnitBoxes::equalUnitsSwitch() {
    Boxes b(615, 473);

    b.units.equalUnitsClicked(false);
    QCOMPARE(b.countYShown, std::vector<bool>{true});
    QVERIFY(!b.scene.frame.EqualUnits);
    QCOMPARE(b.CountY.value(), b.Countx.value());

    b.CountY.setValue(60);
    QCOMPARE(b.scene.frame.UnitY, 60);
    QCOMPARE(b.scene.frame.UnitX, 40);
    QVERIFY(b.showsFrameFor(40, 60));

    b.Countx.stepUp();  // each box now sets its own unit
    QCOMPARE(b.scene.frame.UnitX, 45);
    QCOMPARE(b.scene.frame.UnitY, 60);
    QCOMPARE(b.CountY.value(), 60);
    QVERIFY(b.showsFrameFor(45, 60));

    // Countx wins when the units become equal again: UnitY drops from 60 to 45.
    b.units.equalUnitsClicked(true);
    QCOMPARE(b.countYShown, (std::vector<bool>{true, false}));
    QVERIFY(b.scene.frame.EqualUnits);
    QCOMPARE(b.scene.frame.UnitY, 45);
    QCOMPARE(b.CountY.value(), 45);
    QVERIFY(b.showsFrameFor(45, 45));
}

void TestUnitBoxes::countYIgnoredWhileUnitsAreEqual() {
    Boxes b(100, 100);
    // A deep copy, so later painting on the window cannot alter it.
    const QImage window = b.scene.windowImage.copy();
    b.CountY.setValue(60);
    QCOMPARE(b.scene.frame.UnitY, 40);
    QCOMPARE(b.CountY.maximum(), UnitBoxes::kInitialMaximum);
    QCOMPARE(b.scene.windowImage, window);
}

void TestUnitBoxes::countYChangeSetsBothMaxima() {
    Boxes b(100, 100);
    // Without this switch the step below would be ignored, as the test above shows.
    b.units.equalUnitsClicked(false);
    b.CountY.stepUp();
    QCOMPARE(b.scene.frame.UnitY, 45);
    // Half of 100 less 2, for both boxes, though only CountY moved.
    QCOMPARE(b.Countx.maximum(), 48);
    QCOMPARE(b.CountY.maximum(), 48);
    QVERIFY(b.showsFrameFor(40, 45));
}

QTEST_MAIN(TestUnitBoxes)
#include "tst_unit_boxes.moc"
