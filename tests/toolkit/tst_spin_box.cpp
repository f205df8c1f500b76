// SPDX-License-Identifier: GPL-3.0-or-later

#include <QTest>
#include <vector>

#include "toolkit/spin_box.h"

using toolkit::SpinBox;

// The unit-length box: 2..240, step 5, 40 at start.
class TestSpinBox : public QObject {
    Q_OBJECT

private slots:
    void arrowsStepAndClamp_data();
    void arrowsStepAndClamp();
    void changeHandlerRunsBeforeSetterReturns();
    void sameValueSignalsNothing();
    void textCannotBeTyped();
    void loweredMaximumDoesNotReclamp();
};

// The key is held as an int in the table and turned back into a Qt::Key when it is pressed.
void TestSpinBox::arrowsStepAndClamp_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");
    QTest::newRow("up by a step") << 40 << int(Qt::Key_Up) << 45;
    QTest::newRow("down by a step") << 40 << int(Qt::Key_Down) << 35;
    // 238 + 5 = 243 is cut to 240. The limit can be reached by less than a full step.
    QTest::newRow("up stops at the maximum") << 238 << int(Qt::Key_Up) << 240;
    // 5 - 5 = 0 lies below the minimum, so the value becomes 2.
    QTest::newRow("down stops at the minimum") << 5 << int(Qt::Key_Down) << 2;
    // Expected equals start here, which tells the test below that the handler must stay silent.
    QTest::newRow("up at the maximum") << 240 << int(Qt::Key_Up) << 240;
    // Ten steps of 5 make 50, so 40 becomes 90.
    QTest::newRow("page up is ten steps") << 40 << int(Qt::Key_PageUp) << 90;
}

void TestSpinBox::arrowsStepAndClamp() {
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, expected);
    SpinBox box(2, 240, 5, start);
    std::vector<int> seen;
    box.model().onChange = [&] { seen.push_back(box.model().value()); };
    box.show();

    QTest::keyClick(&box, Qt::Key(key));
    QCOMPARE(box.model().value(), expected);
    QCOMPARE(box.text(), QString::number(expected));
    // A change calls the handler exactly once, with the final value: from 238, a list of 243 and
    // 240 would fail, and so would 240 twice.
    QCOMPARE(seen, expected == start ? std::vector<int>{} : std::vector<int>{expected});
}

void TestSpinBox::changeHandlerRunsBeforeSetterReturns() {
    SpinBox box(2, 240, 5, 40);
    QString shownInHandler;
    // The handler reads the text of the box and not the value, so the test holds only if the
    // display is brought up to date before onChange is called.
    box.model().onChange = [&] { shownInHandler = box.text(); };
    box.model().setValue(300);
    // The handler has run, clamped value shown, by the time setValue returns.
    QCOMPARE(shownInHandler, QStringLiteral("240"));
    QCOMPARE(box.model().value(), 240);
}

void TestSpinBox::sameValueSignalsNothing() {
    SpinBox box(2, 240, 5, 40);
    int calls = 0;
    box.model().onChange = [&] { ++calls; };
    box.model().setValue(40);
    box.model().setValue(1);  // clamps to 2: a change
    box.model().setValue(0);  // clamps to 2 again: none
    // Of the three calls only the second counts: 40 is the value already, 1 becomes 2, and 0
    // becomes 2 once more. The comparison is made after clamping.
    QCOMPARE(calls, 1);
    QCOMPARE(box.text(), QStringLiteral("2"));
}

void TestSpinBox::textCannotBeTyped() {
    SpinBox box(2, 240, 5, 40);
    int calls = 0;
    box.model().onChange = [&] { ++calls; };
    box.show();
    box.setFocus();
    // With all the text selected, a typed 7 would replace the whole 40 if the field took input,
    // and Return would then commit it.
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&box, QStringLiteral("7"));
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClick(&box, Qt::Key_Return);
    QCOMPARE(box.text(), QStringLiteral("40"));
    QCOMPARE(box.model().value(), 40);
    QCOMPARE(calls, 0);
}

void TestSpinBox::loweredMaximumDoesNotReclamp() {
    SpinBox box(2, 240, 5, 200);
    int calls = 0;
    box.model().onChange = [&] { ++calls; };
    box.show();
    box.model().setMaximum(100);
    // The value may stand above the maximum for a while: 200 stays, in the model and on screen,
    // until something changes it.
    QCOMPARE(box.model().value(), 200);
    QCOMPARE(box.text(), QStringLiteral("200"));
    QCOMPARE(calls, 0);
    // The new maximum applies to the next change, even an upward arrow.
    QTest::keyClick(&box, Qt::Key_Up);
    // 200 + 5 = 205 is cut to 100, so the Up key lowers the value here, and that counts as one
    // change.
    QCOMPARE(box.model().value(), 100);
    QCOMPARE(box.text(), QStringLiteral("100"));
    QCOMPARE(calls, 1);
}

QTEST_MAIN(TestSpinBox)
#include "tst_spin_box.moc"
