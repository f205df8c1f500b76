// SPDX-License-Identifier: GPL-3.0-or-later

// Error boxes and resizes: a box has an event loop of its own, in which the window may be
// resized. A resize then redraws the curves already drawn, at once; it runs no draw command,
// reads no edit line and shows no box, so answering a box never brings another one.
#include <QCheckBox>
#include <QFile>
#include <QPushButton>

#include "drawing_fixture.h"

using drawing::Reference;
using window::TFuncForm;

class TestBoxesAndResizes : public QObject {
    Q_OBJECT

private slots:
    void resizeWhileABoxIsOpenRunsNoCommand();
    void divisionBoxEndsAfterItsOwnBoxes();
    void resizeRedrawsEveryCurveOfTheList();
};

// The pupil has drawn a curve and then a half-typed formula; while its box is open, the edit
// line changes and the window is resized. The resize draws the list again (empty: the refused
// draw cleared the area) and nothing else.
void TestBoxesAndResizes::resizeWhileABoxIsOpenRunsNoCommand() {
    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    TFuncForm& form = *f.form;
    drawing::typeFormula(f, QStringLiteral("س"));
    drawing::pressDraw(f);
    QVERIFY(f.dialogs.messages.isEmpty());
    const QByteArray history = [&] {
        QFile file(f.path(QStringLiteral("func.yyy")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    bool runningDuringTheBox = true;
    int boxesWhenResized = -1;
    f.dialogs.onMessage = [&](const toolkit::MessageRequest&) {
        if (boxesWhenResized >= 0) return;
        runningDuringTheBox = form.drawCommandRunning();
        // A formula that would show a box of its own if anything read the edit line.
        drawing::typeFormula(f, QStringLiteral("1\\س"));
        form.resize(drawing::kWindowSize - QSize(60, 40));
        QTRY_COMPARE(form.frame().AreaWidth, drawing::kWindowSize.width() - 60 - drawing::kPanelWidth);
        boxesWhenResized = int(f.dialogs.messages.size());
    };
    drawing::typeFormula(f, QStringLiteral("س+("));
    drawing::pressDraw(f);

    QCOMPARE(boxesWhenResized, 1);
    QVERIFY(!runningDuringTheBox);  // the box came once the command had returned
    QCOMPARE(drawing::messageTexts(f),
             QStringList{QStringLiteral("خطأ: يوجد \"(\" مفقود")});
    QCOMPARE(toolkit::logicalFormula(form.windowTitle()), QStringLiteral("س+( ـ"));
    QCOMPARE(form.FormulaText(), toolkit::toCodePage(QStringLiteral("س+(")));
    QFile file(f.path(QStringLiteral("func.yyy")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), history);
    // The refused draw cleared the area: the redraw shows the cleared area at its new size.
    Reference expected(f);
    expected.clear(form.frame());
    COMPARE_SURFACES(f, expected);
}

// The first version's arithmetic shows a box for a zero divisor. Resizing the window while it
// is open redraws the curve without a box, however often it happens.
void TestBoxesAndResizes::divisionBoxEndsAfterItsOwnBoxes() {
    FormFixture f(formula::Arithmetic::Legacy);
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    TFuncForm& form = *f.form;
    int resizes = 0;
    f.dialogs.onMessage = [&](const toolkit::MessageRequest&) {
        // Each box (there must be one only) is answered after a few resizes.
        for (int k = 1; k <= 5 && resizes < 20; ++k, ++resizes) {
            form.resize(drawing::kWindowSize - QSize(10 * k, 8 * k));
            QTest::qWait(1);
        }
    };
    drawing::typeFormula(f, QStringLiteral("1\\س"));
    drawing::pressDraw(f);
    QTRY_VERIFY(!form.drawCommandRunning());
    QTest::qWait(50);

    QCOMPARE(resizes, 5);
    QCOMPARE(drawing::messageTexts(f), QStringList{QStringLiteral("خطأ: قسمة على الصفر")});
    // What is shown is the curve drawn for the last size.
    Reference expected(f);
    expected.clear(form.frame());
    expected.trace(form.frame(), "1\\س");
    COMPARE_SURFACES(f, expected);
}

// Curves drawn over one another ("مسح" not ticked), in their own colours and options, are all
// drawn again for the new size on the background of the clearing draw.
void TestBoxesAndResizes::resizeRedrawsEveryCurveOfTheList() {
    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    TFuncForm& form = *f.form;
    drawing::typeFormula(f, QStringLiteral("جـا(س)"));
    drawing::pressDraw(f);
    QTest::mouseClick(f.find<QCheckBox>("IsClearBtn"), Qt::LeftButton);
    QTest::mouseClick(f.find<QCheckBox>("CheckBox1"), Qt::LeftButton);  // whole part
    drawing::typeFormula(f, QStringLiteral("س\\2"));
    drawing::pressDraw(f);
    drawing::typeFormula(f, QStringLiteral("س+"));  // refused: not on the list
    drawing::pressDraw(f);
    QCOMPARE(f.dialogs.messages.size(), 1);

    drawing::typeFormula(f, QStringLiteral("جذر(س)"));  // in the edit line, never drawn
    drawing::resizeWindow(f, drawing::kWindowSize + QSize(40, 30));
    if (QTest::currentTestFailed()) return;

    Reference expected(f);
    expected.clear(form.frame());
    expected.trace(form.frame(), "جـا(س)");
    expected.trace(form.frame(), "س\\2", 1, true);
    COMPARE_SURFACES(f, expected);
    QCOMPARE(f.dialogs.messages.size(), 1);
}

QTEST_MAIN(TestBoxesAndResizes)
#include "tst_boxes_and_resizes.moc"
