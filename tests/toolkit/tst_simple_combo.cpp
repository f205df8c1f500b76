// SPDX-License-Identifier: GPL-3.0-or-later

#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTest>
#include <string>
#include <vector>

#include "tests/support/visual_order.h"
#include "toolkit/codepage.h"
#include "toolkit/formula_display.h"
#include "toolkit/simple_combo.h"

using toolkit::SimpleComboBox;

// Drives a SimpleComboBox through its own calls and through simulated keys and clicks, and checks
// how its edit line and its list affect each other. Filling or replacing the list must leave the
// edit line alone; picking a row, or walking the history with Up and Down, fills it. Formulas are
// set and read back through the combo as plain text, while the edit line and the list rows hold a
// display form, which is checked with displayFormula and visualOrder. Each test builds its own
// widget, so no state passes from one to the next.
class TestSimpleCombo : public QObject {
    Q_OBJECT

private slots:
    void itemsDoNotTouchTheEditLine();
    void replacingRowsKeepsTheChoice_data();
    void replacingRowsKeepsTheChoice();
    void pickingAnItemFillsTheEditLine();
    void enterIsReported();
    void typedFormulaReadsRightToLeft();
    void backspaceTakesTheOperatorWithItsMark();
    void historyFromTheKeyboard();
};

void TestSimpleCombo::itemsDoNotTouchTheEditLine() {
    SimpleComboBox combo;
    combo.setText(QStringLiteral("جـا(س)ـ"));
    combo.setItems({QStringLiteral("س^2ـ"), QStringLiteral("جتا(س)ـ")});
    combo.addItem(QStringLiteral("|||(س)ـ"));
    QCOMPARE(combo.text(), QStringLiteral("جـا(س)ـ"));
    QCOMPARE(combo.count(), 3);
    QCOMPARE(combo.item(2), QStringLiteral("|||(س)ـ"));
    // Row 3 is one past the last of the three items: reading beyond the end gives an empty string.
    QCOMPARE(combo.item(3), QString());
    // Setting the items again drops the old rows, the one from addItem included, so one row is
    // left of three.
    combo.setItems({QStringLiteral("2*س")});
    QCOMPARE(combo.items(), QStringList{QStringLiteral("2*س")});
    QCOMPARE(combo.text(), QStringLiteral("جـا(س)ـ"));
}

// A row gives the list before, the row chosen in it, the arguments of one replaceItems call
// (position, rows removed, rows inserted), then the list and the chosen row expected afterwards.
void TestSimpleCombo::replacingRowsKeepsTheChoice_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("chosen");  // the row chosen before; -1: none
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QStringList>("inserted");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("chosenAfter");

    const QString a = QStringLiteral("س+1"), b = QStringLiteral("2^س"),
                  c = QStringLiteral("جتا(س)ـ"), d = QStringLiteral("|||(س-3)ـ");
    // Position 2 is the size of the old list, which is allowed and means adding at the end.
    QTest::newRow("appended") << QStringList{a, b} << 1 << 2 << 0 << QStringList{c}
                              << QStringList{a, b, c} << 1;
    QTest::newRow("into an empty list")
        << QStringList{} << -1 << 0 << 0 << QStringList{a, b} << QStringList{a, b} << -1;
    // Two rows go in ahead of the chosen b, so it moves from row 1 to row 1 + 2 = 3.
    QTest::newRow("inserted before the choice")
        << QStringList{a, b} << 1 << 0 << 0 << QStringList{c, d} << QStringList{c, d, a, b} << 3;
    // The two rows above the chosen c go, so it moves from row 2 to row 0.
    QTest::newRow("removed before the choice")
        << QStringList{a, b, c} << 2 << 0 << 2 << QStringList{} << QStringList{c} << 0;
    // A choice that is removed does not pass to the neighbour that takes its row: c is now in row
    // 1, yet nothing is chosen.
    QTest::newRow("the choice removed")
        << QStringList{a, b, c} << 1 << 1 << 1 << QStringList{} << QStringList{a, c} << -1;
    // Rows 1 and 2 (b, c) make way for c, a, b. The chosen c was in row 2 and is found again by
    // its text in row 1. The list may hold duplicates: a ends up in rows 0 and 2.
    QTest::newRow("middle replaced, the choice with it and back in another row")
        << QStringList{a, b, c, d} << 2 << 1 << 2 << QStringList{c, a, b}
        << QStringList{a, c, a, b, d} << 1;
    // The chosen a is not among the new rows, so there is nothing to carry the choice over to.
    QTest::newRow("all replaced") << QStringList{a, b} << 0 << 0 << 2 << QStringList{d, c}
                                  << QStringList{d, c} << -1;
    // An empty item takes up a row like any other and is not dropped.
    QTest::newRow("an empty item") << QStringList{a, b} << -1 << 1 << 0 << QStringList{QString()}
                                   << QStringList{a, QString(), b} << -1;
}

// Rows replaced in place: the items read back and shown as if set afresh, the edit line left
// alone, and the item chosen still chosen wherever it is now.
void TestSimpleCombo::replacingRowsKeepsTheChoice() {
    QFETCH(QStringList, before);
    QFETCH(int, chosen);
    QFETCH(int, at);
    QFETCH(int, removed);
    QFETCH(QStringList, inserted);
    QFETCH(QStringList, after);
    QFETCH(int, chosenAfter);
    SimpleComboBox combo;
    combo.setItems(before);
    QListView* list = combo.listView();
    if (chosen >= 0) list->setCurrentIndex(list->model()->index(chosen, 0));
    // Set after the row is chosen, so that whatever the choice did to the edit line is overwritten
    // and the last check sees only what replaceItems does.
    combo.setText(QStringLiteral("س*س"));

    // replaceItems takes its rows as code page bytes, unlike setItems, which takes QStrings, so
    // the new items are converted first.
    std::vector<std::string> bytes;
    for (const QString& item : inserted) bytes.push_back(toolkit::toCodePage(item));
    combo.replaceItems(at, removed, bytes);

    QCOMPARE(combo.items(), after);
    QCOMPARE(list->model()->rowCount(), int(after.size()));
    for (int row = 0; row < after.size(); ++row) {
        // The model holds the display form of a formula, while items() above gives back the plain
        // one; both must follow the replacement.
        QCOMPARE(list->model()->index(row, 0).data().toString(),
                 toolkit::displayFormula(after[row]));
    }
    // Without a choice the current index is invalid and its row() is -1, so this line covers that
    // case too.
    QCOMPARE(list->currentIndex().row(), chosenAfter);
    // Qt keeps the current index and the selection apart. This catches a highlight left behind on
    // a row that is no longer current, or a second selected row.
    QCOMPARE(list->selectionModel()->selectedIndexes().size(), chosenAfter >= 0 ? 1 : 0);
    QCOMPARE(combo.text(), QStringLiteral("س*س"));
}

void TestSimpleCombo::pickingAnItemFillsTheEditLine() {
    SimpleComboBox combo;
    combo.resize(161, 131);
    combo.setItems({QStringLiteral("س^2ـ"), QStringLiteral("جتا(س)ـ")});
    combo.show();
    // The list has to be laid out on screen before visualRect gives a place that can be clicked.
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    QListView* list = combo.listView();
    const QRect second = list->visualRect(list->model()->index(1, 0));
    // visualRect is in viewport coordinates, and the viewport is the widget that receives an item
    // view's mouse events.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(combo.text(), QStringLiteral("جتا(س)ـ"));
    // Typed over, then the same item picked again.
    combo.lineEdit()->setText(QStringLiteral("س"));
    // The row is already current, so this click changes no current index. The edit line is
    // refilled only if the combo reacts to the click itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(combo.text(), QStringLiteral("جتا(س)ـ"));
}

void TestSimpleCombo::enterIsReported() {
    SimpleComboBox combo;
    QSignalSpy spy(&combo, &SimpleComboBox::returnPressed);
    combo.show();
    QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(combo.count(), 0);  // Enter adds nothing to the list
}

// Typed one key at a time, the formula is shown right to left token by token at every step,
// and read back as typed.
void TestSimpleCombo::typedFormulaReadsRightToLeft() {
    SimpleComboBox combo;
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    QLineEdit* edit = combo.lineEdit();
    edit->setFocus();
    const QString formula = QStringLiteral("12*س-1.5+3");
    combo.setText(formula);
    QCOMPARE(combo.text(), formula);
    // visualOrder gives the characters as they stand on screen from left to right. The tokens are
    // reversed, but the digits within 12 and 1.5 keep their order.
    QCOMPARE(test::visualOrder(edit->text(), edit->font()), QStringLiteral("3+1.5-س*12"));

    // keyClick knows Latin-1 only, which these keys are.
    combo.setText(QString());
    for (const char c : {'2', '^', '3', '+', '1'}) {
        QTest::keyClick(edit, c);
        // The edit line's text also holds the invisible marks, so the cursor is compared with the
        // length of that text and not with the number of keys pressed.
        QCOMPARE(edit->cursorPosition(), edit->text().size());  // after what was typed
    }
    QCOMPARE(combo.text(), QStringLiteral("2^3+1"));
    QCOMPARE(test::visualOrder(edit->text(), edit->font()), QStringLiteral("1+3^2"));
}

// The mark after an operator is invisible: Backspace after it removes the operator, and the
// arrows never stop between the two.
void TestSimpleCombo::backspaceTakesTheOperatorWithItsMark() {
    SimpleComboBox combo;
    combo.show();
    QLineEdit* edit = combo.lineEdit();
    edit->setFocus();
    combo.setText(QStringLiteral("2+1"));
    edit->setCursorPosition(edit->text().size());
    // The first Backspace takes only the 1. The cursor then stands after the mark of the plus
    // sign, so the second one has to take mark and operator together.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(combo.text(), QStringLiteral("2+"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(combo.text(), QStringLiteral("2"));

    combo.setText(QStringLiteral("2+1"));
    edit->setCursorPosition(0);
    int presses = 0;
    // The limit of 10 ends the loop should the cursor stop moving before the end of the text.
    while (edit->cursorPosition() < edit->text().size() && presses < 10) {
        edit->cursorForward(false, 1);
        ++presses;
    }
    // The text is longer than three because of the mark, so three presses mean that one of them
    // crossed the operator and its mark in one go.
    QCOMPARE(presses, 3);  // one press per character
}

// Up and Down walk through the history as in a shell; Tab reaches the list; Enter on an item
// puts it into the edit line and reports it; Delete asks for the item's removal.
void TestSimpleCombo::historyFromTheKeyboard() {
    QWidget window;
    auto* combo = new SimpleComboBox(&window);
    // The newest entry is the last row: the first Up from a fresh line gives row 2.
    combo->setItems({QStringLiteral("س+1"), QStringLiteral("س^2"), QStringLiteral("2-س")});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QLineEdit* edit = combo->lineEdit();
    edit->setFocus();
    QSignalSpy drawn(combo, &SimpleComboBox::returnPressed);
    QSignalSpy removed(combo, &SimpleComboBox::removeRequested);

    QTest::keyClick(edit, Qt::Key_Down);  // nothing newer than a fresh line
    QCOMPARE(combo->text(), QString());
    QTest::keyClick(edit, Qt::Key_Up);
    QCOMPARE(combo->text(), QStringLiteral("2-س"));
    // From row 2 these three presses go to row 1, to row 0, and then stay there: the walk stops at
    // the oldest entry and does not wrap round.
    QTest::keyClick(edit, Qt::Key_Up);
    QTest::keyClick(edit, Qt::Key_Up);
    QTest::keyClick(edit, Qt::Key_Up);
    QCOMPARE(combo->text(), QStringLiteral("س+1"));
    QTest::keyClick(edit, Qt::Key_Down);
    QCOMPARE(combo->text(), QStringLiteral("س^2"));
    // Walking through the history only fills the edit line; returnPressed is left to Enter.
    QCOMPARE(drawn.size(), 0);

    QTest::keyClick(edit, Qt::Key_Tab);
    QListView* list = combo->listView();
    QVERIFY(list->hasFocus());
    // The walk stopped at row 1, and Down in the list goes on from there to row 2, the item that
    // Enter then puts into the edit line.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(drawn.size(), 1);
    QCOMPARE(combo->text(), QStringLiteral("2-س"));
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(removed.size(), 1);
    // The signal carries the row to remove, counted from 0, so the third item is 2.
    QCOMPARE(removed.front().front().toInt(), 2);
}

// Widgets need a QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(TestSimpleCombo)
#include "tst_simple_combo.moc"
