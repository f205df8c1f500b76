// SPDX-License-Identifier: GPL-3.0-or-later

// Formulas in the window: shown right to left wherever they appear, stored as typed, and the
// history used from the keyboard; the about panel answers Enter and Escape.
#include <QFile>
#include <QImage>
#include <QListView>
#include <QPushButton>
#include <QTextEdit>

#include "drawing_fixture.h"
#include "tests/support/visual_order.h"
#include "toolkit/simple_combo.h"

using window::TFuncForm;

class TestFormulasWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setUpApplicationForTests(); }
    void formulasReadRightToLeftEverywhere();
    void historyFromTheKeyboard();
    void historyLineLongerThanAFormulaIsNeverShown();
    void aboutPanelAnswersEnterAndEscape();
};

namespace {

std::string historyBytes(const FormFixture& f) {
    QFile file(f.path(QStringLiteral("func.yyy")));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

toolkit::SimpleComboBox* formulaList(const FormFixture& f) {
    return f.find<toolkit::SimpleComboBox>("FuncList1");
}

}  // namespace

// `2^3+1` drawn: the edit line, the history list and the title show it as "1+3^2"; the help
// text's example reads the same way; func.yyy holds the formula as typed, without marks.
void TestFormulasWindow::formulasReadRightToLeftEverywhere() {
    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    TFuncForm& form = *f.form;
    drawing::typeFormula(f, QStringLiteral("2^3+1"));
    QLineEdit* edit = drawing::editLine(f);
    QCOMPARE(test::visualOrder(edit->text(), edit->font()), QStringLiteral("1+3^2"));
    drawing::pressDraw(f);
    QVERIFY(f.dialogs.messages.isEmpty());

    QCOMPARE(test::visualOrder(edit->text(), edit->font()), QStringLiteral("ـ1+3^2"));
    QListView* list = formulaList(f)->listView();
    QCOMPARE(list->model()->rowCount(), 1);
    QCOMPARE(test::visualOrder(list->model()->index(0, 0).data().toString(), list->font()),
             QStringLiteral("ـ1+3^2"));
    QCOMPARE(test::visualOrder(form.windowTitle(), form.font()), QStringLiteral("ـ 1+3^2"));
    QCOMPARE(historyBytes(f), toolkit::toCodePage(QStringLiteral("2^3+1ـ\r\n")));

    const QStringList help = f.find<QTextEdit>("ArText")->toPlainText().split(QLatin1Char('\n'));
    const auto example = std::find_if(help.begin(), help.end(), [](const QString& line) {
        return toolkit::logicalFormula(line).startsWith(QStringLiteral("2^3+1 "));
    });
    QVERIFY(example != help.end());
    QVERIFY2(test::visualOrder(*example, form.font()).contains(QStringLiteral("1+3^2")),
             qPrintable(test::visualOrder(*example, form.font())));
}

// The history is in the list from the start. Up in the edit line takes the last item, Tab
// reaches the list, Enter on an item draws it, Delete removes it from the list and the file.
void TestFormulasWindow::historyFromTheKeyboard() {
    FormFixture f;
    {
        QFile file(f.path(QStringLiteral("func.yyy")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const std::string lines = toolkit::toCodePage(QStringLiteral("س+1ـ\r\nس^2ـ\r\nجتا(س)ـ\r\n"));
        file.write(lines.data(), qint64(lines.size()));
    }
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    TFuncForm& form = *f.form;
    toolkit::SimpleComboBox* combo = formulaList(f);
    QCOMPARE(combo->items(), (QStringList{QStringLiteral("س+1ـ"), QStringLiteral("س^2ـ"),
                                          QStringLiteral("جتا(س)ـ")}));

    QLineEdit* edit = drawing::editLine(f);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Up);
    QTest::keyClick(edit, Qt::Key_Up);
    QCOMPARE(combo->text(), QStringLiteral("س^2ـ"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(toolkit::logicalFormula(form.windowTitle()), QStringLiteral("س^2 ـ"));

    QTest::keyClick(edit, Qt::Key_Tab);
    QListView* list = combo->listView();
    QVERIFY(list->hasFocus());
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(toolkit::logicalFormula(form.windowTitle()), QStringLiteral("س+1 ـ"));
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(combo->items(), (QStringList{QStringLiteral("س^2ـ"), QStringLiteral("جتا(س)ـ")}));
    QCOMPARE(historyBytes(f), toolkit::toCodePage(QStringLiteral("س^2ـ\r\nجتا(س)ـ\r\n")));
    QVERIFY(f.dialogs.messages.isEmpty());
}

// A line of func.yyy that no formula fits in (a megabyte of them here) is not in the list, so
// the arrow keys pass it by and it never reaches the edit line or the title; the file written
// after a draw or a removal keeps it where it stood.
void TestFormulasWindow::historyLineLongerThanAFormulaIsNeverShown() {
    FormFixture f;
    const std::string longLine(1 << 20, '\xD3');
    const auto cp = [](const char* utf8) { return toolkit::toCodePage(QString::fromUtf8(utf8)); };
    {
        QFile file(f.path(QStringLiteral("func.yyy")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const std::string lines = cp("س+1ـ\r\n") + longLine + "\r\n" + cp("س^2ـ\r\n");
        QCOMPARE(file.write(lines.data(), qint64(lines.size())), qint64(lines.size()));
    }
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    TFuncForm& form = *f.form;
    toolkit::SimpleComboBox* combo = formulaList(f);
    QCOMPARE(combo->items(), (QStringList{QStringLiteral("س+1ـ"), QStringLiteral("س^2ـ")}));

    QLineEdit* edit = drawing::editLine(f);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Up);
    QTest::keyClick(edit, Qt::Key_Up);
    QCOMPARE(combo->text(), QStringLiteral("س+1ـ"));

    drawing::typeFormula(f, QStringLiteral("س^3"));
    drawing::pressDraw(f);
    QVERIFY2(f.dialogs.messages.isEmpty(), qPrintable(drawing::messageTexts(f).join(u'|')));
    QCOMPARE(toolkit::logicalFormula(form.windowTitle()), QStringLiteral("س^3 ـ"));
    QCOMPARE(combo->items(),
             (QStringList{QStringLiteral("س+1ـ"), QStringLiteral("س^2ـ"), QStringLiteral("س^3ـ")}));
    QCOMPARE(historyBytes(f), cp("س+1ـ\r\n") + longLine + "\r\n" + cp("س^2ـ\r\nس^3ـ\r\n"));

    QListView* list = combo->listView();
    list->setFocus();
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(combo->items(), (QStringList{QStringLiteral("س^2ـ"), QStringLiteral("س^3ـ")}));
    QCOMPARE(historyBytes(f), longLine + "\r\n" + cp("س^2ـ\r\nس^3ـ\r\n"));
    QVERIFY(f.dialogs.messages.isEmpty());
}

void TestFormulasWindow::aboutPanelAnswersEnterAndEscape() {
    FormFixture f;
    TFuncForm& form = f.createAndShow();
    auto* ok = f.find<QPushButton>("OkBtn");
    auto* draw = f.find<QPushButton>("DrawBtn");
    QTRY_VERIFY(ok->isVisible());
    QVERIFY(ok->width() >= ok->sizeHint().width());
    // The caption and the icon stand together in the middle, each clear of the edges.
    const QImage button = ok->grab().toImage();
    int left = button.width();
    int right = -1;
    for (int y = 4; y < button.height() - 4; ++y) {
        for (int x = 3; x < button.width() - 3; ++x) {
            if (qGray(button.pixel(x, y)) < 110) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    QVERIFY(right > left);
    QVERIFY2(left >= 6 && button.width() - 1 - right >= 6,
             qPrintable(QStringLiteral("drawn from %1 to %2 of %3").arg(left).arg(right).arg(button.width())));
    QVERIFY(std::abs((left + right) - (button.width() - 1)) <= 6);
    QTest::keyClick(&form, Qt::Key_Return);
    QTRY_VERIFY(!ok->isVisible());
    QVERIFY(draw->isVisible());
    form.HolFuncMClick();
    QVERIFY(ok->isVisible());
    QTest::keyClick(&form, Qt::Key_Escape);
    QTRY_VERIFY(!ok->isVisible());
    // With the panels shown, Enter belongs to the edit line again: it draws.
    QTest::keyClick(drawing::editLine(f), Qt::Key_Return);
    QVERIFY(!ok->isVisible());
    QVERIFY(!form.flags().FirstResize);
}

QTEST_MAIN(TestFormulasWindow)
#include "tst_formulas_window.moc"
