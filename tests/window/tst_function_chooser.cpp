// SPDX-License-Identifier: GPL-3.0-or-later

#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>

#include "form_fixture.h"
#include "toolkit/codepage.h"
#include "toolkit/simple_combo.h"

using window::TFuncForm;

namespace {

// The formula each button puts into the edit line.
struct Function {
    const char* button;
    const char* formula;
};
const Function kFunctions[] = {
    {"SinBtn", "جـا(س)ـ"}, {"CosBtn", "جتا(س)ـ"}, {"TanBtn", "ظـا(س)ـ"},    {"LogBtn", "لـغ(س)ـ"},
    {"AbsBtn", "|||(س)ـ"}, {"ExpBtn", "يــ(س)ـ"}, {"arctanbtn", "ظلع(س)ـ"}, {"sqrtbtn", "جذر(س)ـ"},
};

const QString kTyped = QStringLiteral("س+1");
const QStringList kHistory = {QStringLiteral("س^2"), QStringLiteral("جتا(س)ـ")};

// The window past its about panel, with a history in the formula list and a typed formula.
TFuncForm& workingWindow(FormFixture& f) {
    TFuncForm& form = f.createAndShow();
    QTest::mouseClick(f.find<QPushButton>("OkBtn"), Qt::LeftButton);
    auto* list = f.find<toolkit::SimpleComboBox>("FuncList1");
    list->setItems(kHistory);
    list->setText(kTyped);
    return form;
}

QRadioButton* checkedButton(const FormFixture& f) {
    QRadioButton* checked = nullptr;
    for (const Function& function : kFunctions) {
        auto* button = f.find<QRadioButton>(function.button);
        if (button->isChecked()) {
            if (checked) return nullptr;  // two marks: never right
            checked = button;
        }
    }
    return checked;
}

}  // namespace

class TestFunctionChooser : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setUpApplicationForTests(); }
    void pressPutsTheFormula_data();
    void pressPutsTheFormula();
    void captionIsNotTheFormula_data();
    void captionIsNotTheFormula();
    void keyboardSelection_data();
    void keyboardSelection();
};

void TestFunctionChooser::pressPutsTheFormula_data() {
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<Qt::MouseButton>("mouse");
    const std::pair<Qt::MouseButton, const char*> mice[] = {
        {Qt::LeftButton, "left"}, {Qt::RightButton, "right"}, {Qt::MiddleButton, "middle"}};
    for (const Function& function : kFunctions) {
        for (const auto& [mouse, side] : mice) {
            QTest::addRow("%s %s", function.button, side)
                << QByteArray(function.button) << QString::fromUtf8(function.formula) << mouse;
        }
    }
}

void TestFunctionChooser::pressPutsTheFormula() {
    QFETCH(QByteArray, button);
    QFETCH(QString, formula);
    QFETCH(Qt::MouseButton, mouse);
    FormFixture f;
    TFuncForm& form = workingWindow(f);
    auto* list = f.find<toolkit::SimpleComboBox>("FuncList1");
    auto* pressed = f.find<QRadioButton>(button.constData());
    QVERIFY(pressed);
    // Another button holds the mark, so that a press that does not move it shows.
    auto* previous = f.find<QRadioButton>(button == "CosBtn" ? "TanBtn" : "CosBtn");
    previous->setChecked(true);
    QCOMPARE(list->text(), kTyped);

    // The formula is there as soon as the button goes down.
    QTest::mousePress(pressed, mouse);
    QCOMPARE(list->text(), formula);
    QCOMPARE(toolkit::fromCodePage(form.FormulaText()), formula);
    QCOMPARE(form.FormulaText().size(), 7u);  // one byte a character in the code page
    QTest::mouseRelease(pressed, mouse);

    QCOMPARE(list->text(), formula);
    QCOMPARE(list->items(), kHistory);
    QCOMPARE(list->listView()->currentIndex().row(), -1);
    // Qt's own mark: a left click moves it to the button, another button leaves it.
    QCOMPARE(checkedButton(f), mouse == Qt::LeftButton ? pressed : previous);
}

void TestFunctionChooser::captionIsNotTheFormula_data() {
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("formula");
    QTest::newRow("absolute value")
        << QByteArray("AbsBtn") << QStringLiteral("|س|") << QStringLiteral("|||(س)ـ");
    QTest::newRow("exponential") << QByteArray("ExpBtn") << QStringLiteral("سe  ـ(قوة س)ـ")
                                 << QStringLiteral("يــ(س)ـ");
    QTest::newRow("arctangent") << QByteArray("arctanbtn") << QStringLiteral("ظاع(س)ـ")
                                << QStringLiteral("ظلع(س)ـ");
}

// Three buttons show one text and put in another: a click puts the formula in, and the
// caption stays as it was.
void TestFunctionChooser::captionIsNotTheFormula() {
    QFETCH(QByteArray, button);
    QFETCH(QString, caption);
    QFETCH(QString, formula);
    FormFixture f;
    TFuncForm& form = workingWindow(f);
    auto* clicked = f.find<QRadioButton>(button.constData());
    QCOMPARE(clicked->text(), caption);

    QTest::mouseClick(clicked, Qt::LeftButton);
    auto* list = f.find<toolkit::SimpleComboBox>("FuncList1");
    QCOMPARE(list->text(), formula);
    QCOMPARE(toolkit::fromCodePage(form.FormulaText()), formula);
    QCOMPARE(clicked->text(), caption);
    QVERIFY(clicked->isChecked());
}

void TestFunctionChooser::keyboardSelection_data() {
    QTest::addColumn<QByteArray>("checked");  // holds the mark before the key
    QTest::addColumn<QByteArray>("focused");  // has the focus before the key
    QTest::addColumn<int>("key");
    QTest::addColumn<QByteArray>("selected");  // holds the mark after the key
    QTest::addColumn<QString>("text");         // the edit line after the key

    const QString arctan = QStringLiteral("ظلع(س)ـ");
    QTest::newRow("down onto the arctangent")
        << QByteArray("ExpBtn") << QByteArray("ExpBtn") << int(Qt::Key_Down)
        << QByteArray("arctanbtn") << arctan;
    QTest::newRow("up onto the arctangent") << QByteArray("sqrtbtn") << QByteArray("sqrtbtn")
                                            << int(Qt::Key_Up) << QByteArray("arctanbtn") << arctan;
    QTest::newRow("space on the arctangent")
        << QByteArray("SinBtn") << QByteArray("arctanbtn") << int(Qt::Key_Space)
        << QByteArray("arctanbtn") << arctan;
    QTest::newRow("down off the arctangent")
        << QByteArray("arctanbtn") << QByteArray("arctanbtn") << int(Qt::Key_Down)
        << QByteArray("sqrtbtn") << kTyped;
    QTest::newRow("down onto the exponential")
        << QByteArray("AbsBtn") << QByteArray("AbsBtn") << int(Qt::Key_Down) << QByteArray("ExpBtn")
        << kTyped;
    QTest::newRow("up onto the sine") << QByteArray("CosBtn") << QByteArray("CosBtn")
                                      << int(Qt::Key_Up) << QByteArray("SinBtn") << kTyped;
    QTest::newRow("space on the square root")
        << QByteArray("SinBtn") << QByteArray("sqrtbtn") << int(Qt::Key_Space)
        << QByteArray("sqrtbtn") << kTyped;
}

// Selecting a button from the keyboard is the arctangent button's click; the other buttons
// have no handler for it, so the edit line keeps what was typed.
void TestFunctionChooser::keyboardSelection() {
    QFETCH(QByteArray, checked);
    QFETCH(QByteArray, focused);
    QFETCH(int, key);
    QFETCH(QByteArray, selected);
    QFETCH(QString, text);
    FormFixture f;
    TFuncForm& form = workingWindow(f);
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    f.find<QRadioButton>(checked.constData())->setChecked(true);
    auto* list = f.find<toolkit::SimpleComboBox>("FuncList1");
    list->setText(kTyped);
    const std::string formulaBefore = form.FormulaText();
    auto* focus = f.find<QRadioButton>(focused.constData());
    focus->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(focus->hasFocus());

    QTest::keyClick(focus, Qt::Key(key));

    QCOMPARE(checkedButton(f), f.find<QRadioButton>(selected.constData()));
    QCOMPARE(list->text(), text);
    if (text == kTyped) {
        QCOMPARE(form.FormulaText(), formulaBefore);
    } else {
        QCOMPARE(toolkit::fromCodePage(form.FormulaText()), text);
    }
    QCOMPARE(list->items(), kHistory);
}

QTEST_MAIN(TestFunctionChooser)
#include "tst_function_chooser.moc"
