// SPDX-License-Identifier: GPL-3.0-or-later

// The window as a desktop program is used: its keyboard shortcuts and its tooltips.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>
#include <functional>

#include "form_fixture.h"
#include "toolkit/simple_combo.h"
#include "toolkit/spin_box.h"

using window::TFuncForm;

namespace {

// The window past its about panel, active, with the focus in the formula's edit line.
TFuncForm& workingWindow(FormFixture& f) {
    TFuncForm& form = f.createAndShow();
    QTest::mouseClick(f.find<QPushButton>("OkBtn"), Qt::LeftButton);
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form)) qWarning("the window did not become active");
    return form;
}

QLineEdit* formulaLine(const FormFixture& f) {
    return f.find<toolkit::SimpleComboBox>("FuncList1")->findChild<QLineEdit*>();
}

// The window's menu commands that have a key, by name.
const char* const kCommands[] = {"OpenM", "SaveM", "PrintM", "ExitM", "HelpM"};

// Counts the triggers of every menu command.
struct CommandSpies {
    explicit CommandSpies(const FormFixture& f) {
        for (const char* name : kCommands) {
            spies.emplace_back(name, std::make_unique<QSignalSpy>(f.find<QAction>(name),
                                                                  &QAction::triggered));
        }
    }
    int count(const QByteArray& name) const {
        for (const auto& [n, spy] : spies) {
            if (name == n) return int(spy->count());
        }
        return -1;
    }
    int total() const {
        int sum = 0;
        for (const auto& entry : spies) sum += int(entry.second->count());
        return sum;
    }
    std::vector<std::pair<QByteArray, std::unique_ptr<QSignalSpy>>> spies;
};

// Runs `during` once the draw command's trace is under way (the slowest speed, so that it
// lasts), then lets the trace finish or stop.
void drawSlowly(FormFixture& f, const std::function<void()>& during) {
    f.find<toolkit::SpinBox>("DelayTimer")->model().setValue(0);
    bool ran = false;
    // The trace handles input between its columns: the timer fires inside it.
    QTimer::singleShot(0, f.form.get(), [&] {
        ran = true;
        during();
    });
    QTest::mouseClick(f.find<QPushButton>("DrawBtn"), Qt::LeftButton);
    QVERIFY(ran);
}

// Arabic, with no Latin letters apart from the names of keys.
bool readsInArabic(const QString& text) {
    QString rest = text;
    for (const char* key : {"Enter", "Esc", "Ctrl", "Q"}) rest.remove(QLatin1String(key));
    bool arabic = false;
    for (const QChar c : rest) {
        if (c.script() == QChar::Script_Latin) return false;
        if (c.script() == QChar::Script_Arabic && c.isLetter()) arabic = true;
    }
    return arabic;
}

}  // namespace

class TestDesktop : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setUpApplicationForTests(); }
    void keysRunTheirCommands_data();
    void keysRunTheirCommands();
    void openSaveAndPrintKeysAskTheirDialogs();
    void exitKeyEndsTheProgram();
    void f1ShowsAndHidesTheHelp();
    void enterInTheFormulaLineDraws_data();
    void enterInTheFormulaLineDraws();
    void escapeStopsARunningTrace();
    void escapeWithoutATraceDoesNothing();
    void menuKeysWaitForTheTrace();
    void tooltips_data();
    void tooltips();
    void everyControlOfThePanelsHasATooltip();
};

// Each key triggers its command and no other, from the edit line as from the drawing area.
void TestDesktop::keysRunTheirCommands_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("focus");
    const struct {
        const char* row;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* command;
    } keys[] = {
        {"Ctrl+O", Qt::Key_O, Qt::ControlModifier, "OpenM"},
        {"Ctrl+S", Qt::Key_S, Qt::ControlModifier, "SaveM"},
        {"Ctrl+P", Qt::Key_P, Qt::ControlModifier, "PrintM"},
        {"Ctrl+Q", Qt::Key_Q, Qt::ControlModifier, "ExitM"},
        {"F1", Qt::Key_F1, Qt::NoModifier, "HelpM"},
    };
    for (const auto& k : keys) {
        for (const char* focus : {"FuncList1", "DrawBtn"}) {
            QTest::addRow("%s in %s", k.row, focus)
                << int(k.key) << int(k.modifiers) << QByteArray(k.command) << QByteArray(focus);
        }
    }
}

void TestDesktop::keysRunTheirCommands() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, focus);
    FormFixture f;
    TFuncForm& form = workingWindow(f);
    auto* action = f.find<QAction>(command.constData());
    // The menu shows the key beside the command.
    QCOMPARE(action->shortcut(), QKeySequence(key | modifiers));
    QWidget* target = f.find<QWidget>(focus.constData());
    target->setFocus();
    QTRY_VERIFY(QApplication::focusWidget() == target || target->isAncestorOf(QApplication::focusWidget()));

    CommandSpies spies(f);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(spies.count(command), 1);
    QCOMPARE(spies.total(), 1);
    Q_UNUSED(form);
}

// The open, save and print keys open the dialogs of their commands (the print preview for
// printing); cancelled here.
void TestDesktop::openSaveAndPrintKeysAskTheirDialogs() {
    FormFixture f;
    workingWindow(f);
    QWidget* focus = formulaLine(f);
    focus->setFocus();
    QTRY_VERIFY(focus->hasFocus());

    QTest::keyClick(focus, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(f.dialogs.openRequests.size(), 1);
    QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(f.dialogs.saveRequests.size(), 1);
    QTest::keyClick(focus, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(f.dialogs.previewRequests, 1);
    QCOMPARE(f.dialogs.openRequests.size(), 1);
    QCOMPARE(f.dialogs.saveRequests.size(), 1);
    QVERIFY(f.dialogs.messages.isEmpty());
}

// Ctrl+Q is the exit command: the window closes and writes its colour settings.
void TestDesktop::exitKeyEndsTheProgram() {
    FormFixture f;
    TFuncForm& form = workingWindow(f);
    QVERIFY(!QFile::exists(f.path(QStringLiteral("colors.yyy"))));
    QTest::keyClick(formulaLine(f), Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!form.isVisible());
    QVERIFY(form.flags().ExitRequested);
    QFile settings(f.path(QStringLiteral("colors.yyy")));
    QVERIFY(settings.open(QIODevice::ReadOnly));
    QCOMPARE(settings.readAll(), QByteArray("11\r\n10\r\n"));
}

void TestDesktop::f1ShowsAndHidesTheHelp() {
    FormFixture f;
    TFuncForm& form = workingWindow(f);
    auto* help = f.find<QTextEdit>("ArText");
    QTest::keyClick(formulaLine(f), Qt::Key_F1);
    QVERIFY(form.helpShown());
    QVERIFY(help->isVisible());
    QCOMPARE(f.find<QAction>("HelpM")->text(), QStringLiteral("إخفاء المساعدة"));
    // Again, with the focus wherever it is now: the help hides.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &form, Qt::Key_F1);
    QVERIFY(!form.helpShown());
    QVERIFY(!help->isVisible());
    QCOMPARE(f.find<QAction>("HelpM")->text(), QStringLiteral("إظهار المساعدة"));
}

// Enter, of the main keys or of the number pad, draws the formula of the edit line.
void TestDesktop::enterInTheFormulaLineDraws_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
}

void TestDesktop::enterInTheFormulaLineDraws() {
    QFETCH(int, key);
    FormFixture f;
    TFuncForm& form = workingWindow(f);
    auto* list = f.find<toolkit::SimpleComboBox>("FuncList1");
    list->setText(QStringLiteral("س^2"));
    QVERIFY(form.flags().FirstResize);
    QVERIFY(list->items().isEmpty());

    QTest::keyClick(formulaLine(f), Qt::Key(key));

    QVERIFY(!form.flags().FirstResize);
    QCOMPARE(toolkit::logicalFormula(form.windowTitle()), QStringLiteral("س^2 ـ"));
    // The history keeps formulas with their closing tatweel.
    QCOMPARE(list->items(), QStringList{QStringLiteral("س^2ـ")});
    QVERIFY(QFile::exists(f.path(QStringLiteral("func.yyy"))));
    QVERIFY(!form.drawCommandRunning());
    QVERIFY(!form.options().StopRequested);
}

// Escape during a trace is the stop button's click: the trace ends at its next column, and
// the button hides.
void TestDesktop::escapeStopsARunningTrace() {
    FormFixture f;
    TFuncForm& form = workingWindow(f);
    auto* stop = f.find<QPushButton>("StopDrawBtn");
    QSignalSpy clicked(stop, &QPushButton::clicked);
    bool runningAtEscape = false;
    bool stopShownAtEscape = false;
    drawSlowly(f, [&] {
        runningAtEscape = form.drawCommandRunning();
        stopShownAtEscape = stop->isVisible();
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &form, Qt::Key_Escape);
    });
    QVERIFY(runningAtEscape);
    QVERIFY(stopShownAtEscape);
    QCOMPARE(clicked.count(), 1);
    QVERIFY(!form.drawCommandRunning());
    QVERIFY(stop->isHidden());
    // Only the stop sets this; a trace that runs to its end leaves it false.
    QVERIFY(form.options().StopRequested);
}

void TestDesktop::escapeWithoutATraceDoesNothing() {
    FormFixture f;
    TFuncForm& form = workingWindow(f);
    auto* stop = f.find<QPushButton>("StopDrawBtn");
    QSignalSpy clicked(stop, &QPushButton::clicked);
    QTest::keyClick(formulaLine(f), Qt::Key_Return);  // a whole trace
    QVERIFY(!form.options().StopRequested);
    QTest::keyClick(formulaLine(f), Qt::Key_Escape);
    QCOMPARE(clicked.count(), 0);
    QVERIFY(!form.options().StopRequested);
    QVERIFY(stop->isHidden());
    QVERIFY(form.isVisible());
}

// While a trace runs the menus are held, and so are their keys; afterwards they work again.
// Ctrl+Q is the one key that acts during a trace: it stops it and exits (tst_trace_window).
void TestDesktop::menuKeysWaitForTheTrace() {
    FormFixture f;
    TFuncForm& form = workingWindow(f);
    CommandSpies spies(f);
    int duringTrace = -1;
    drawSlowly(f, [&] {
        QWidget* focus = QApplication::focusWidget();
        QWidget* target = focus ? focus : &form;
        QTest::keyClick(target, Qt::Key_O, Qt::ControlModifier);
        QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(target, Qt::Key_P, Qt::ControlModifier);
        QTest::keyClick(target, Qt::Key_F1);
        duringTrace = spies.total();
        QTest::keyClick(target, Qt::Key_Escape);
    });
    QCOMPARE(duringTrace, 0);
    QVERIFY(form.isVisible());
    QVERIFY(!form.helpShown());
    QVERIFY(f.dialogs.openRequests.isEmpty());

    QTest::keyClick(formulaLine(f), Qt::Key_F1);
    QCOMPARE(spies.count("HelpM"), 1);
    QVERIFY(form.helpShown());
}

// The tooltip of each control: Arabic, in the help panel's words, and what the pointer
// resting on the control shows.
void TestDesktop::tooltips_data() {
    QTest::addColumn<QByteArray>("control");
    QTest::addColumn<QString>("words");
    const struct {
        const char* control;
        const char* words;
    } tips[] = {
        {"ArabLabel1", "باللغة العربية"},
        {"FuncList1", "استخدام الأقواس بعد أي دالة شهيرة"},
        {"funcRadioGroup1", "دوال شهيرة"},
        {"SinBtn", "جـا(س)"},
        {"CosBtn", "جتا(س)"},
        {"TanBtn", "ظـا(س)"},
        {"LogBtn", "لـغ(س)"},
        {"AbsBtn", "|||(س) تعني القيمة المطلقة لـ س."},
        {"ExpBtn", "تعني العدد النيبري (المساوي تقريباً 2.7) مرفوعاً للأس س."},
        {"arctanbtn", "ظلع(س) تعني الدالة العكسية للدالة ظـا(س)."},
        {"sqrtbtn", "جذر(س)"},
        {"DrawBtn", "رسم الدالة"},
        {"StopDrawBtn", "وقف رسم الدالة (Esc)"},
        {"FuncCloseBtn", "الخروج من البرنامج"},
        {"IsClearBtn", "تؤدي إلى مسح الشاشة عند بداية رسم الدالة"},
        {"IsClearBtn", "وعدم وجود الإشارة يؤدي إلى رسم الدوال فوق بعض."},
        {"CheckBox1", "وضع إشارة عند(صحيح) تؤدي إلى رسم الجزء الصحيح من الدالة."},
        {"NatherBtn", "وضع إشارة عند(نظير) تؤدي إلى رسم التابع ونظيره."},
        {"NormCheck", "يؤدي إلى جعل طول وحدة س تساوي طول وحدة ع"},
        {"NormCheck", "وعدم وجود إشارة يؤدي إلى تغيير كل وحدة بشكل مستقل عن الأخرى."},
        {"xlabel", "طول وحدة س"},
        {"Countx", "طول وحدة س"},
        {"YLabel", "طول وحدة ع"},
        {"CountY", "طول وحدة ع"},
        {"Label1", "السرعة : تحدد سرعة رسم الدالة."},
        {"DelayTimer", "السرعة : تحدد سرعة رسم الدالة."},
    };
    for (const auto& t : tips) {
        QTest::addRow("%s: %s", t.control, t.words)
            << QByteArray(t.control) << QString::fromUtf8(t.words);
    }
}

void TestDesktop::tooltips() {
    QFETCH(QByteArray, control);
    QFETCH(QString, words);
    FormFixture f;
    workingWindow(f);
    // The y unit box shows when the units are not kept equal; the stop button during a
    // trace, shown here by hand.
    QTest::mouseClick(f.find<QCheckBox>("NormCheck"), Qt::LeftButton);
    f.find<QPushButton>("StopDrawBtn")->show();
    auto* widget = f.find<QWidget>(control.constData());
    QVERIFY(widget->isVisible());

    const QString tip = widget->toolTip();
    QVERIFY2(readsInArabic(tip), qPrintable(tip));
    QVERIFY2(tip.contains(words), qPrintable(tip));

    // The pointer resting on the control's middle, whichever part of it lies there.
    const QPoint middle = widget->rect().center();
    QWidget* under = widget->childAt(middle);
    QWidget* receiver = under ? under : widget;
    const QPoint at = receiver->mapFrom(widget, middle);
    QHelpEvent rest(QEvent::ToolTip, at, receiver->mapToGlobal(at));
    QApplication::sendEvent(receiver, &rest);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), tip);
    QToolTip::hideText();
}

// No control of the right-hand panel and the two strips is left without its tooltip.
void TestDesktop::everyControlOfThePanelsHasATooltip() {
    FormFixture f;
    f.create();
    int controls = 0;
    for (const char* panel : {"PanelR", "funcPanelB", "funcPanelU"}) {
        const auto children =
            f.find<QFrame>(panel)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* child : children) {
            QVERIFY2(readsInArabic(child->toolTip()), qPrintable(child->objectName()));
            ++controls;
        }
    }
    // The formula label, list and group, eight functions; three buttons and the note line;
    // four check boxes, three labels and three unit and speed boxes.
    QCOMPARE(controls, 11 + 4 + 10);
}

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
