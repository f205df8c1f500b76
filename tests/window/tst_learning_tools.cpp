// SPDX-License-Identifier: GPL-3.0-or-later

// The learning tools in the window: the panel "جدول القيم" (F4) tabulates the curve the
// trace point follows, follows edits of its range and new curves at once, moves the trace
// point to a chosen row, copies and saves the table, and lists the curve's special points.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <cmath>
#include <memory>

#include "drawing_fixture.h"
#include "tests/support/visual_order.h"
#include "plotting/value_table.h"
#include "window/value_table_panel.h"

using window::TFuncForm;

class TestLearningTools : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setUpApplicationForTests(); }
    void tableOfTheDrawnCurve();
    void panelListedAmongTheDocksFromTheStart();
    void copyAndSave();
    void firstArithmeticPointsAreMarkedAsStandard();
    void marksOverTheAreaNamedUnderTheMouse();
};

namespace {

// Draws the formula and opens the panel with F4's item.
window::ValueTablePanel* drawAndOpen(FormFixture& f, const QString& formula) {
    drawing::typeFormula(f, formula);
    drawing::pressDraw(f);
    f.find<QAction>("TableM")->trigger();
    return f.form->findChild<window::ValueTablePanel*>(QStringLiteral("ValueTablePanel"));
}

// Pixels of the area's image in the rectangle that are near white: the marks and their
// labels are filled white; the curve and the background are yellow and blue, and the axes,
// their numbers and the grid a light grey darker than the marks.
int whitish(const QImage& image, const QRect& rect) {
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (!image.rect().contains(x, y)) continue;
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 228 && c.green() > 228 && c.blue() > 228) ++count;
        }
    }
    return count;
}

// A cell as it reads on the screen, left to right.
QString shown(QTableWidget* table, int row, int which) {
    return test::visualOrder(table->item(row, which)->text(), table->font());
}

// The cells' texts without the isolates that keep their numbers left to right.
QStringList column(QTableWidget* table, int which) {
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row) {
        texts << table->item(row, which)->text().remove(QChar(0x2066)).remove(QChar(0x2069));
    }
    return texts;
}

}  // namespace

// A right click on the menu bar lists the window's docks: the panel is there from the start,
// before F4 has opened it, and its item opens it beside the drawing area.
void TestLearningTools::panelListedAmongTheDocksFromTheStart() {
    FormFixture f;
    f.createAndShow();
    const std::unique_ptr<QMenu> menu(f.form->createPopupMenu());
    QVERIFY(menu);
    QAction* item = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == QStringLiteral("جدول القيم")) item = action;
    }
    QVERIFY(item);
    QVERIFY(!item->isChecked());
    item->trigger();
    auto* panel = f.form->findChild<window::ValueTablePanel*>(QStringLiteral("ValueTablePanel"));
    QVERIFY(panel);
    QTRY_VERIFY(panel->isVisible());
    QVERIFY(f.find<QAction>("TableM")->isChecked());
}

void TestLearningTools::tableOfTheDrawnCurve() {
    FormFixture f(formula::Arithmetic::Standard);
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    drawing::typeFormula(f, QStringLiteral("س^2-2"));
    drawing::pressDraw(f);
    const QSize areaBefore = drawing::pictureView(f)->size();
    f.find<QAction>("TableM")->trigger();
    auto* panel = f.form->findChild<window::ValueTablePanel*>(QStringLiteral("ValueTablePanel"));
    QVERIFY(panel);
    QVERIFY(panel->isVisible());
    // The panel floats beside the window: the drawing area keeps its size.
    QTRY_COMPARE(drawing::pictureView(f)->size(), areaBefore);
    QVERIFY(f.find<QAction>("TableM")->isChecked());
    auto* table = f.find<QTableWidget>("ValueTable");
    const plotting::GraphFrame& frame = f.form->frame();

    // The visible x range in unit steps.
    const plotting::TableRange start = plotting::defaultTableRange(frame);
    QCOMPARE(f.find<QDoubleSpinBox>("TableFromBox")->value(), start.from);
    QCOMPARE(f.find<QDoubleSpinBox>("TableToBox")->value(), start.to);
    QCOMPARE(f.find<QDoubleSpinBox>("TableStepBox")->value(), 1.0);
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("س"));
    QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("ع"));
    QCOMPARE(table->rowCount(), int(start.to - start.from) + 1);
    const int zero = int(-start.from);
    QCOMPARE(shown(table, zero, 0), QStringLiteral("0"));
    // The minus sign stays before the digits in the right-to-left table.
    QCOMPARE(shown(table, zero, 1), QStringLiteral("-2"));
    QCOMPARE(shown(table, zero - 1, 0), QStringLiteral("-1"));
    QCOMPARE(shown(table, zero + 2, 1), QStringLiteral("2"));

    // The special points where the area shows the curve: two roots, the y intercept and the
    // minimum.
    auto* points = f.find<QListWidget>("SpecialPointsList");
    QCOMPARE(points->count(), 4);
    QVERIFY(points->item(0)->text().startsWith(QStringLiteral("تقاطع مع محور س")));
    QVERIFY(points->item(0)->text().contains(QStringLiteral("-1.414214")));

    // Edits of the range take at once; beyond 10,000 rows an Arabic message and no rows.
    f.find<QDoubleSpinBox>("TableFromBox")->setValue(-1);
    f.find<QDoubleSpinBox>("TableToBox")->setValue(1);
    f.find<QDoubleSpinBox>("TableStepBox")->setValue(0.5);
    QCOMPARE(column(table, 0), (QStringList{"-1.0", "-0.5", "0.0", "0.5", "1.0"}));
    QCOMPARE(column(table, 1), (QStringList{"-1", "-1.75", "-2", "-1.75", "-1"}));
    auto* problem = f.find<QLabel>("TableProblemLabel");
    QVERIFY(problem->isHidden());
    f.find<QDoubleSpinBox>("TableStepBox")->setValue(0.0001);
    QCOMPARE(table->rowCount(), 0);
    QVERIFY(!problem->isHidden());
    QVERIFY(problem->text().contains(QStringLiteral("10000")));
    f.find<QDoubleSpinBox>("TableStepBox")->setValue(0.5);

    // A row chosen: the trace point goes to its x.
    table->setCurrentCell(3, 1);
    QCOMPARE(f.form->traceColumn(), std::optional<int>(frame.OriginX + frame.UnitX / 2));

    // A new curve drawn: the panel follows it (after the area's next paint).
    drawing::typeFormula(f, QStringLiteral("1\\س"));
    drawing::pressDraw(f);
    QTRY_COMPARE(column(table, 1), (QStringList{"-1", "-2", "غير معرّفة", "2", "1"}));
    QCOMPARE(points->count(), 0);  // no root at the pole, and no y intercept

    // Closed from the menu.
    f.find<QAction>("TableM")->trigger();
    QVERIFY(panel->isHidden());
}

// "نسخ" puts tab-separated text on the clipboard: two columns; "حفظ…" writes the CSV file
// the user names, with its byte order mark.
void TestLearningTools::copyAndSave() {
    FormFixture f(formula::Arithmetic::Standard);
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    window::ValueTablePanel* panel = drawAndOpen(f, QStringLiteral("جذر(س)"));
    QVERIFY(panel);
    f.find<QDoubleSpinBox>("TableFromBox")->setValue(-1);
    f.find<QDoubleSpinBox>("TableToBox")->setValue(4);
    f.find<QDoubleSpinBox>("TableStepBox")->setValue(1);

    f.find<QPushButton>("TableCopyBtn")->click();
    const QStringList lines = QApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 7);
    for (const QString& line : lines) QCOMPARE(line.split(u'\t').size(), 2);
    QCOMPARE(lines[0], QStringLiteral("س\tع"));
    QCOMPARE(lines[1], QStringLiteral("-1\tغير معرّفة"));
    QCOMPARE(lines[6], QStringLiteral("4\t2"));

    const QString path = f.path(QStringLiteral("table.csv"));
    f.dialogs.saveAnswers.push_back(path);
    f.find<QPushButton>("TableSaveBtn")->click();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(bytes, plotting::tableCsvBytes(panel->rows(), panel->range()));
    QVERIFY(QString::fromUtf8(bytes).contains(QStringLiteral("\r\n3,1.732051\r\n")));

    // A file that cannot be written: an Arabic error box, nothing else.
    f.dialogs.saveAnswers.push_back(f.path(QStringLiteral("no such folder/table.csv")));
    f.find<QPushButton>("TableSaveBtn")->click();
    const QStringList messages = drawing::messageTexts(f);
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].startsWith(QStringLiteral("تعذّر حفظ الجدول")), qPrintable(messages[0]));
}

// A curve drawn with the first version's arithmetic: its points are those of the standard
// arithmetic, and the list says so.
void TestLearningTools::firstArithmeticPointsAreMarkedAsStandard() {
    FormFixture f(formula::Arithmetic::Legacy);
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    QVERIFY(f.find<QAction>("LegacyArithmeticM")->isChecked());
    window::ValueTablePanel* panel = drawAndOpen(f, QStringLiteral("س^2-2"));
    QVERIFY(panel);
    auto* points = f.find<QListWidget>("SpecialPointsList");
    QCOMPARE(points->count(), 5);
    QCOMPARE(points->item(0)->text(), QStringLiteral("محسوبة بالحساب العادي لا بالحساب القديم"));
    QVERIFY(points->item(1)->text().contains(QStringLiteral("-1.414214")));
}

// "النقاط الخاصة" marks the roots of the curve on the area; with the mouse over one, its
// coordinates show beside it.
void TestLearningTools::marksOverTheAreaNamedUnderTheMouse() {
    FormFixture f(formula::Arithmetic::Standard);
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    drawing::typeFormula(f, QStringLiteral("س^2-2"));
    drawing::pressDraw(f);
    // Only the marks: the other aids that follow the mouse are off.
    f.find<QAction>("TracePointM")->trigger();
    f.find<QAction>("CoordinatesM")->trigger();
    toolkit::PictureView* area = drawing::pictureView(f);
    const plotting::GraphFrame& frame = f.form->frame();
    const QPoint root(frame.OriginX + int(std::lround(std::sqrt(2.0) * frame.UnitX)), frame.OriginY);
    const QRect around(root - QPoint(4, 4), QSize(9, 9));
    const QRect below(root.x() - 60, root.y() + 12, 120, 12);
    QVERIFY(f.find<QAction>("SpecialPointsM")->isChecked());

    QTest::mouseMove(area, QPoint(5, 5));
    const QImage marked = area->grab().toImage();
    QVERIFY2(whitish(marked, around) > 10, qPrintable(QString::number(whitish(marked, around))));
    QCOMPARE(whitish(marked, below), 0);

    QTest::mouseMove(area, root + QPoint(2, -1));
    const QImage named = area->grab().toImage();
    QVERIFY2(whitish(named, below) > 300, qPrintable(QString::number(whitish(named, below))));

    f.find<QAction>("SpecialPointsM")->trigger();
    const QImage plain = area->grab().toImage();
    QCOMPARE(whitish(plain, around), 0);
    QCOMPARE(whitish(plain, below), 0);
}

QTEST_MAIN(TestLearningTools)
#include "tst_learning_tools.moc"
