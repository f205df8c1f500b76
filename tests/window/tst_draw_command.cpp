// SPDX-License-Identifier: GPL-3.0-or-later

// The draw command end to end through the window's widgets: the formula typed into the
// edit line, the draw button or Enter, the curve on both surfaces, the window title, the
// error boxes, the history file "func.yyy", and the resize handler.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <cmath>

#include "tests/support/error_texts.h"
#include "drawing_fixture.h"
#include "tests/support/file_faults.h"
#include "toolkit/color_grid.h"

using drawing::Reference;
using window::TFuncForm;

namespace {

// Runs the draw command in a real window and checks what it leaves behind: picture, title, list,
// file and error boxes. Every test builds its own FormFixture, opens a window on it and then
// types, clicks or resizes. Where the curve matters, a Reference is made before the first draw and
// is then given the same clears and traces, in the same order, as the command is expected to make;
// COMPARE_SURFACES sets the two side by side. Tests with a "_data" partner run once for each row
// of that table.
const char kHistory[] = "func.yyy";

// The expected bytes depend on the toolkit's own converter. The hexadecimal bytes in
// chooserSineIsDrawnAndStored are written out by hand, so that one comparison does not rest on it.
QByteArray cp1256(const QString& text) {
    return QByteArray::fromStdString(toolkit::toCodePage(text));
}

// The history file as the program writes it: each line in code page 1256 ended by CR LF.
QByteArray historyBytes(const QStringList& lines) {
    QByteArray bytes;
    // The last line gets its CR LF too, and an empty item becomes a bare CR LF. An empty list
    // gives no bytes at all.
    for (const QString& line : lines) bytes += cp1256(line) + "\r\n";
    return bytes;
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    // The marker keeps a file that cannot be opened apart from one that is empty;
    // historyFileFails_data expects it where creating the file fails. The file is opened without
    // the Text flag, so CR LF arrives untranslated.
    if (!file.open(QIODevice::ReadOnly)) return QByteArrayLiteral("<missing>");
    return file.readAll();
}

// Replaces the whole file and reports success only if the full length was accepted. Without the
// Text flag the line ends go out exactly as given, which the rows with bare LF and CR depend on.
bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(content) == content.size();
}

QStringList listItems(const FormFixture& f) {
    return f.find<toolkit::SimpleComboBox>("FuncList1")->items();
}

// How the draw command is given.
enum class Trigger { Button, Enter };

// The button is pressed with the mouse, while Return is sent straight to the edit line, wherever
// the focus happens to be.
void draw(const FormFixture& f, Trigger how) {
    if (how == Trigger::Button) {
        drawing::pressDraw(f);
    } else {
        QTest::keyClick(drawing::editLine(f), Qt::Key_Return);
    }
}

}  // namespace

// Lets a Trigger travel through a QtTest data column, which stores its values by meta-type. The
// macro specialises a template at global scope, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Trigger)

class TestDrawCommand : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this once, ahead of the test functions, so the setup is not repeated for each
    // row.
    void initTestCase() { setUpApplicationForTests(); }
    void chooserSineIsDrawnAndStored();
    // QtTest pairs these by name: the slot ending in "_data" runs first and supplies the rows for
    // the other. Rename both together, or the test loses its rows.
    void typedFormulaIsTraced_data();
    void typedFormulaIsTraced();
    void history_data();
    void history();
    void faultyFormula_data();
    void faultyFormula();
    void clearBox_data();
    void clearBox();
    void historyFileInTheWay();
    void historyFileFails_data();
    void historyFileFails();
    void resizeBeforeTheFirstDrawOnlyShowsTheAboutPanel();
    void resizeAfterADrawRetraces_data();
    void resizeAfterADrawRetraces();
    void resizeAfterTheExitCommandDrawsNothing();
};

// The function chooser's sine, as the window starts with it in the edit line.
void TestDrawCommand::chooserSineIsDrawnAndStored() {
    FormFixture f;
    drawing::openWorkingWindow(f);
    // A QVERIFY that fails inside a helper returns from the helper alone. Without this check the
    // test would carry on with a window that never became ready.
    if (QTest::currentTestFailed()) return;
    TFuncForm& form = *f.form;
    // Text from the edit line and the title goes through logicalFormula before it is compared; the
    // items of the list are compared as they are.
    QCOMPARE(toolkit::logicalFormula(drawing::editLine(f)->text()), QStringLiteral("جـا(س)ـ"));
    QVERIFY(!QFile::exists(f.path(kHistory)));
    // Made while the surfaces are still as the window opened them. Made after the draw, it could
    // no longer stand for the state the command started from.
    Reference expected(f);

    drawing::pressDraw(f);

    QCOMPARE(toolkit::logicalFormula(form.windowTitle()), QStringLiteral("جـا(س) ـ"));
    // One formula takes three forms: the title adds a space and a tatweel, the history item a
    // tatweel alone, and FormulaText has neither.
    QCOMPARE(QByteArray::fromStdString(form.FormulaText()), cp1256(QStringLiteral("جـا(س)")));
    // In the coded form a single letter stands for the function's whole name; the brackets and the
    // variable stay.
    QCOMPARE(QByteArray::fromStdString(form.CodedFormula()), cp1256(QStringLiteral("ح(س)")));
    // One line, the sine with its tatweel, in code page 1256, ended by CR LF.
    QCOMPARE(contentOf(f.path(kHistory)), QByteArray("\xCC\xDC\xC7\x28\xD3\x29\xDC\r\n"));
    QCOMPARE(listItems(f), QStringList{QStringLiteral("جـا(س)ـ")});
    QVERIFY(f.dialogs.messages.isEmpty());
    QVERIFY(f.find<QWidget>("StopDrawBtn")->isHidden());
    QVERIFY(!form.drawCommandRunning());
    QVERIFY(!form.flags().FirstResize);

    const plotting::GraphFrame& frame = form.frame();
    expected.clear(frame);
    QVERIFY(expected.trace(frame, "جـا(س)").empty());
    COMPARE_SURFACES(f, expected);

    // Independently of the plotting layer: yellow on blue, and the sine's shape.
    const QImage& canvas = drawing::windowCanvas(f);
    // The alpha byte is forced on, so that a canvas whose format leaves it unset still equals the
    // opaque colour constant.
    QCOMPARE(canvas.pixel(2, 2) | 0xff000000u, drawing::kBlue);
    // One unit is 40 pixels, and rows count downwards, hence the minus. At dx = -100 the sine of
    // -2.5 is about -0.598, times 40 rounds to -24, so the curve is looked for 24 rows below the
    // origin. The last column tried is dx = 96.
    for (int dx = -100; dx <= 100; dx += 7) {
        const int row = frame.OriginY - qRound(40 * std::sin(dx / 40.0));
        QVERIFY2(drawing::colourNear(canvas, frame.OriginX + dx, row, drawing::kYellow),
                 qPrintable(QStringLiteral("column origin %1").arg(dx)));
    }
    // One unit high about 63 pixels right of the origin.
    QVERIFY(drawing::colourNear(canvas, frame.OriginX + 63, frame.OriginY - 40, drawing::kYellow, 0));
    // The peak is also bounded from above: two rows over it there must be no yellow, so a curve
    // drawn too tall fails here.
    QVERIFY(!drawing::colourNear(canvas, frame.OriginX + 63, frame.OriginY - 42, drawing::kYellow, 0));
}

void TestDrawCommand::typedFormulaIsTraced_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Trigger>("how");
    QTest::addColumn<bool>("mirror");     // "نظير" ticked
    QTest::addColumn<bool>("integer");    // "صحيح" ticked
    // This is what the command should make of the typed text, so it may differ from it: the
    // reference trace and the expected coded formula are both derived from this column.
    QTest::addColumn<QByteArray>("reference");  // the formula traced, UTF-8, digits 0-9
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("stored");

    // The short name is lengthened in the title, but the history keeps it as it was typed.
    QTest::newRow("short sine, button")
        << QStringLiteral("جا(س)") << Trigger::Button << false << false
        << QByteArray("جـا(س)") << QStringLiteral("جـا(س) ـ") << QStringLiteral("جا(س)ـ");
    // Identical to the row above except for the trigger, so a failure in just one of them points
    // at the way the command was given.
    QTest::newRow("short sine, Enter")
        << QStringLiteral("جا(س)") << Trigger::Enter << false << false
        << QByteArray("جـا(س)") << QStringLiteral("جـا(س) ـ") << QStringLiteral("جا(س)ـ");
    // Unlike the short sine's name, the digits are rewritten in the stored text as well: ٠٫٥
    // becomes 0.5 in the title, the list and the file.
    QTest::newRow("Arabic-Indic digits")
        << QStringLiteral("٢*جتا(س)+٠٫٥") << Trigger::Enter << false << false
        << QByteArray("2*جتا(س)+0.5") << QStringLiteral("2*جتا(س)+0.5 ـ")
        << QStringLiteral("2*جتا(س)+0.5ـ");
    // A tatweel typed by the user is not doubled: the stored text equals the typed one, and the
    // title sets a space before it.
    QTest::newRow("with its tatweel")
        << QStringLiteral("س^2\\4-1ـ") << Trigger::Button << false << false
        << QByteArray("س^2\\4-1") << QStringLiteral("س^2\\4-1 ـ") << QStringLiteral("س^2\\4-1ـ");
    QTest::newRow("mirror image")
        << QStringLiteral("س") << Trigger::Button << true << false << QByteArray("س")
        << QStringLiteral("س ـ") << QStringLiteral("سـ");
    QTest::newRow("whole-number part")
        << QStringLiteral("س\\2") << Trigger::Enter << false << true << QByteArray("س\\2")
        << QStringLiteral("س\\2 ـ") << QStringLiteral("س\\2ـ");
    QTest::newRow("both options")
        << QStringLiteral("جـا(س)*2") << Trigger::Button << true << true
        << QByteArray("جـا(س)*2") << QStringLiteral("جـا(س)*2 ـ") << QStringLiteral("جـا(س)*2ـ");
}

void TestDrawCommand::typedFormulaIsTraced() {
    QFETCH(QString, typed);
    QFETCH(Trigger, how);
    QFETCH(bool, mirror);
    QFETCH(bool, integer);
    QFETCH(QByteArray, reference);
    QFETCH(QString, title);
    QFETCH(QString, stored);

    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    TFuncForm& form = *f.form;
    // A click toggles, so this relies on both boxes starting unticked. The two comparisons that
    // follow would show a different start, since rows without an option expect false.
    if (mirror) QTest::mouseClick(f.find<QCheckBox>("NatherBtn"), Qt::LeftButton);
    if (integer) QTest::mouseClick(f.find<QCheckBox>("CheckBox1"), Qt::LeftButton);
    QCOMPARE(form.options().DrawCounterpart, mirror);
    QCOMPARE(form.options().IntegerPartOnly, integer);
    Reference expected(f);

    drawing::typeFormula(f, typed);
    // Typing alone rewrites nothing. Only the draw turns the line into its stored form, which is
    // compared further down: ٢*جتا(س)+٠٫٥ then reads 2*جتا(س)+0.5ـ.
    QCOMPARE(toolkit::logicalFormula(drawing::editLine(f)->text()), typed);
    draw(f, how);

    // Checked ahead of the rest, so that an unexpected error box is reported by its text and not
    // merely as a wrong title or picture.
    QVERIFY2(f.dialogs.messages.isEmpty(), qPrintable(drawing::messageTexts(f).join(u'|')));
    QCOMPARE(toolkit::logicalFormula(form.windowTitle()), title);
    QCOMPARE(QByteArray::fromStdString(form.CodedFormula()),
             QByteArray::fromStdString(drawing::codedFormula(reference.constData())));
    QCOMPARE(contentOf(f.path(kHistory)), historyBytes({stored}));
    QCOMPARE(listItems(f), QStringList{stored});
    QCOMPARE(toolkit::logicalFormula(drawing::editLine(f)->text()), stored);

    expected.clear(form.frame());
    // The third argument is 2 with the mirror box ticked and 1 without. The rows cover all four
    // combinations of the two options.
    expected.trace(form.frame(), reference.constData(), mirror ? 2 : 1, integer);
    COMPARE_SURFACES(f, expected);
    // Something was traced besides the frame and the grid dots.
    QVERIFY(drawing::countColour(drawing::windowCanvas(f), drawing::windowCanvas(f).rect(),
                                 drawing::kYellow) > form.frame().AreaWidth / 4);
}

// The history: the list and "func.yyy" after one or more draw commands.
enum class FileBeforeLast { Keep, Remove, Replace };
// Says what happens to the file just before the last formula is drawn: nothing, deletion, or
// overwriting with the row's replacement. The declaration is needed for the data column.
Q_DECLARE_METATYPE(FileBeforeLast)

void TestDrawCommand::history_data() {
    QTest::addColumn<QByteArray>("initialFile");  // null: no file at start
    QTest::addColumn<QStringList>("formulas");     // typed and drawn in turn
    QTest::addColumn<FileBeforeLast>("beforeLast");
    QTest::addColumn<QByteArray>("replacement");   // the file before the last draw (Replace)
    // The last item has to be the last formula drawn, because history() also compares the edit
    // line with it.
    QTest::addColumn<QStringList>("items");        // the list afterwards
    QTest::addColumn<QByteArray>("file");          // the file afterwards; null: the items

    // Both helpers take UTF-8 literals: u gives the text for typing and for the list, cp the code
    // page bytes for a file.
    const auto u = [](const char* utf8) { return QString::fromUtf8(utf8); };
    const auto cp = [](const char* utf8) { return QByteArray::fromStdString(toolkit::toCodePage(QString::fromUtf8(utf8))); };

    QTest::newRow("no file: created")
        << QByteArray() << QStringList{u("س^2")} << FileBeforeLast::Keep << QByteArray()
        << QStringList{u("س^2ـ")} << QByteArray();
    QTest::newRow("in the order drawn")
        << QByteArray() << QStringList{u("س^2"), u("جتا(س)"), u("1")} << FileBeforeLast::Keep
        << QByteArray() << QStringList{u("س^2ـ"), u("جتا(س)ـ"), u("1ـ")} << QByteArray();
    QTest::newRow("the same formula twice is stored once")
        << QByteArray() << QStringList{u("س^2"), u("س^2")} << FileBeforeLast::Keep << QByteArray()
        << QStringList{u("س^2ـ")} << QByteArray();
    QTest::newRow("typed with and without its tatweel")
        << QByteArray() << QStringList{u("س^2"), u("س^2ـ")} << FileBeforeLast::Keep << QByteArray()
        << QStringList{u("س^2ـ")} << QByteArray();
    // The replacement ends in a bare LF. Had the second draw written the file, it would end in CR
    // LF, so finding the LF again proves that nothing was written.
    QTest::newRow("the same formula twice: the file is not written again")
        << QByteArray() << QStringList{u("س^2"), u("س^2")} << FileBeforeLast::Replace
        << cp("س^2ـ\n") << QStringList{u("س^2ـ")} << cp("س^2ـ\n");
    QTest::newRow("short and long sine are different items")
        << QByteArray() << QStringList{u("جا(س)"), u("جـا(س)")} << FileBeforeLast::Keep
        << QByteArray() << QStringList{u("جا(س)ـ"), u("جـا(س)ـ")} << QByteArray();
    // The LF ends the first item, the first CR the second, and the next CR an empty third. CR LF
    // counts as one end, and 3 needs none. With the drawn formula that makes six items. Lines read
    // without a tatweel stay without one, and the rewritten file has CR LF throughout.
    QTest::newRow("file with CR, LF and CR LF ends and an empty line")
        << cp("س\nجتا(س)ـ\r\rلـغ(س)ـ\r\n3") << QStringList{u("س^2")} << FileBeforeLast::Keep
        << QByteArray() << QStringList{u("س"), u("جتا(س)ـ"), u(""), u("لـغ(س)ـ"), u("3"), u("س^2ـ")}
        << QByteArray();
    QTest::newRow("file already holding the formula")
        << cp("1ـ\nس^2ـ\n") << QStringList{u("س^2")} << FileBeforeLast::Keep << QByteArray()
        << QStringList{u("1ـ"), u("س^2ـ")} << cp("1ـ\nس^2ـ\n");
    // Shows that the file is read again at the second draw: س+1ـ, which was only in the list by
    // then, is gone, and س+2ـ is added after the line from the file.
    QTest::newRow("the file's lines replace the list's items")
        << QByteArray() << QStringList{u("س+1"), u("س+2")} << FileBeforeLast::Replace
        << cp("جتا(س)ـ\r\n") << QStringList{u("جتا(س)ـ"), u("س+2ـ")} << QByteArray();
    // With no file to read, the list itself is the history, and both items go into the newly
    // created file.
    QTest::newRow("file removed: the list keeps its items")
        << QByteArray() << QStringList{u("س+1"), u("س+2")} << FileBeforeLast::Remove << QByteArray()
        << QStringList{u("س+1ـ"), u("س+2ـ")} << QByteArray();
    // Nothing new enters the list here, yet the file has to come back: a missing file is a reason
    // to write even when the formula is already known.
    QTest::newRow("file removed, the same formula again: the file holds the list again")
        << QByteArray() << QStringList{u("س+1"), u("س+1")} << FileBeforeLast::Remove << QByteArray()
        << QStringList{u("س+1ـ")} << QByteArray();
}

void TestDrawCommand::history() {
    QFETCH(QByteArray, initialFile);
    QFETCH(QStringList, formulas);
    QFETCH(FileBeforeLast, beforeLast);
    QFETCH(QByteArray, replacement);
    QFETCH(QStringList, items);
    QFETCH(QByteArray, file);

    FormFixture f;
    // Tests for null, not for empty: null means no file at the start, whereas an empty array that
    // is not null would create an empty file.
    if (!initialFile.isNull()) QVERIFY(writeFile(f.path(kHistory), initialFile));
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;

    for (int i = 0; i < formulas.size(); ++i) {
        // In a row with a single formula the last draw is also the first, so the file would be
        // changed before anything had been drawn.
        if (i == formulas.size() - 1) {
            if (beforeLast == FileBeforeLast::Remove) QVERIFY(QFile::remove(f.path(kHistory)));
            if (beforeLast == FileBeforeLast::Replace) {
                QVERIFY(writeFile(f.path(kHistory), replacement));
            }
        }
        drawing::typeFormula(f, formulas[i]);
        drawing::pressDraw(f);
    }
    QVERIFY2(f.dialogs.messages.isEmpty(), qPrintable(drawing::messageTexts(f).join(u'|')));
    QCOMPARE(listItems(f), items);
    // Written in CR LF lines when a formula was added to it; left as it is otherwise.
    QCOMPARE(contentOf(f.path(kHistory)), file.isNull() ? historyBytes(items) : file);
    // The edit line shows the formula as it was stored.
    QCOMPARE(toolkit::logicalFormula(drawing::editLine(f)->text()), items.last());
}

void TestDrawCommand::faultyFormula_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("clear");  // "مسح" ticked
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("title");

    const auto u = [](const char* utf8) { return QString::fromUtf8(utf8); };
    // With no formula at all the title is still built in the usual way, leaving just its space and
    // tatweel.
    QTest::newRow("empty") << QString() << true << QStringList{u("خطأ: الصيغة فارغة")}
                           << u(" ـ");
    // The closing tatweel does not count as part of the formula, so this ends like the empty row,
    // with the same box and title.
    QTest::newRow("only a tatweel") << u("ـ") << true << QStringList{u("خطأ: الصيغة فارغة")}
                                    << u(" ـ");
    QTest::newRow("two operators") << u("س+*2") << true << QStringList{u("خطأ: يوجد عمليتان")}
                                   << u("س+*2 ـ");
    // Each finding gets a box of its own, and their order matters: the doubled operator comes
    // first, then the missing bracket.
    QTest::newRow("two findings") << u("(س+*2") << true
                                  << QStringList{u("خطأ: يوجد عمليتان"), u("خطأ: يوجد \"(\" مفقود")}
                                  << u("(س+*2 ـ");
    QTest::newRow("strange character") << u("س#1") << true
                                       << QStringList{u("خطأ: في الصيغة يوجد #ـ ")} << u("س#1 ـ");
    // The title shows the digit converted, as 2س, although the edit line keeps ٢س, since a refused
    // formula is not written back.
    QTest::newRow("Arabic-Indic digit beside the variable")
        << u("٢س") << true << QStringList{u("خطأ: لا توجد عملية بجانب س")} << u("2س ـ");
    // A space is outside the formula language, after a function's name too.
    QTest::newRow("cosine's name, two spaces, the variable")
        << u("جتا  س") << true << QStringList{u("خطأ: في الصيغة يوجد فراغ")} << u("جتا  س ـ");
    // The same formula as in the cleared row, so the two differ only in whether the earlier curve
    // survives.
    QTest::newRow("two operators, not cleared")
        << u("س+*2") << false << QStringList{u("خطأ: يوجد عمليتان")} << u("س+*2 ـ");
    QTest::newRow("operator at the end") << u("س+") << true
                                         << QStringList{u("خطأ: لا يوجد عدد بعد العملية")}
                                         << u("س+ ـ");
    QTest::newRow("nothing between a function's brackets")
        << u("جتا()") << true << QStringList{u("خطأ: لا يوجد شيء بين القوسين")} << u("جتا() ـ");
}

// A refused formula: its boxes, the cleared picture, the title; no curve, no history.
void TestDrawCommand::faultyFormula() {
    QFETCH(QString, typed);
    QFETCH(bool, clear);
    QFETCH(QStringList, boxes);
    QFETCH(QString, title);

    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    TFuncForm& form = *f.form;
    Reference expected(f);
    // A valid formula goes first, so that there is a curve to clear or keep and a list that could
    // wrongly change. On an untouched window neither would show.
    drawing::typeFormula(f, QStringLiteral("س"));
    drawing::pressDraw(f);
    expected.clear(form.frame());
    expected.trace(form.frame(), "س");
    // A file the command would rewrite with CR LF line ends if it wrote it.
    const QByteArray history = cp1256(QStringLiteral("سـ\n"));
    QVERIFY(writeFile(f.path(kHistory), history));
    // The box starts ticked, so a click is needed only for the rows that want it off. It comes
    // after the first draw, which is therefore always a cleared one.
    if (!clear) QTest::mouseClick(f.find<QCheckBox>("IsClearBtn"), Qt::LeftButton);
    QCOMPARE(form.options().ClearBeforeDraw, clear);

    drawing::typeFormula(f, typed);
    drawing::pressDraw(f);

    // Covers the boxes since the window opened, so one raised by the valid first draw would fail
    // here as well.
    QCOMPARE(drawing::messageTexts(f), boxes);
    for (const toolkit::MessageRequest& m : f.dialogs.messages) {
        QCOMPARE(m.title, QStringLiteral("خطأ"));
        QCOMPARE(m.icon, toolkit::MessageIcon::Error);
        QCOMPARE(m.buttons, toolkit::MessageButtons::Ok);
    }
    QCOMPARE(toolkit::logicalFormula(form.windowTitle()), title);
    QCOMPARE(contentOf(f.path(kHistory)), history);
    QCOMPARE(listItems(f), QStringList{QStringLiteral("سـ")});
    QCOMPARE(toolkit::logicalFormula(drawing::editLine(f)->text()), typed);
    QVERIFY(f.find<QWidget>("StopDrawBtn")->isHidden());
    QCOMPARE(form.options().ClearBeforeDraw, clear);
    // Cleared (or not), and nothing traced.
    if (clear) expected.clear(form.frame());
    // Without clearing, the reference still holds the first formula's curve, and the window must
    // show exactly that.
    COMPARE_SURFACES(f, expected);
}

void TestDrawCommand::clearBox_data() {
    QTest::addColumn<bool>("clear");
    QTest::newRow("ticked: each curve on a cleared area") << true;
    QTest::newRow("not ticked: curves over one another") << false;
}

void TestDrawCommand::clearBox() {
    QFETCH(bool, clear);
    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    TFuncForm& form = *f.form;
    Reference expected(f);
    drawing::typeFormula(f, QStringLiteral("س"));
    drawing::pressDraw(f);
    expected.clear(form.frame());
    expected.trace(form.frame(), "س");
    COMPARE_SURFACES(f, expected);

    auto* box = f.find<QCheckBox>("IsClearBtn");
    if (!clear) QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(box->isChecked(), clear);
    // The reference is kept across the loop and not made anew. With the box unticked it gathers
    // curves as the window does, so the second pass compares three curves lying over one another.
    for (const char* next : {"جتا(س)", "س^2\\3"}) {
        drawing::typeFormula(f, QString::fromUtf8(next));
        drawing::pressDraw(f);
        if (clear) expected.clear(form.frame());
        expected.trace(form.frame(), next);
        COMPARE_SURFACES(f, expected);
        QCOMPARE(form.options().ClearBeforeDraw, clear);
    }
    QVERIFY(f.dialogs.messages.isEmpty());
}

// A folder named func.yyy: the history is neither read nor written. The standard error box
// says so the first time, and the command still traces the formula and ends as usual.
void TestDrawCommand::historyFileInTheWay() {
    FormFixture f;
    // The folder has to exist before the window opens, so that the program meets it from the
    // start.
    QVERIFY(QDir(f.path(QString())).mkdir(QString::fromLatin1(kHistory)));
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    TFuncForm& form = *f.form;
    // Clearing is switched off and the colour grid opened on purpose: together they show that an
    // open grid makes the command clear the area even though the box is unticked.
    QTest::mouseClick(f.find<QCheckBox>("IsClearBtn"), Qt::LeftButton);
    f.find<QAction>("ColorM")->trigger();
    QVERIFY(f.find<QWidget>("funcColorBtn")->isVisible());
    Reference expected(f);

    drawing::pressDraw(f);

    QCOMPARE(f.dialogs.messages.size(), 1);
    const toolkit::MessageRequest& box = f.dialogs.messages[0];
    QCOMPARE(box.title, QStringLiteral("خطأ"));
    QCOMPARE(box.text, QStringLiteral("الملف func.yyy ليس ملفاً عادياً، فلن يُقرأ ولن يُكتب"));
    QCOMPARE(box.icon, toolkit::MessageIcon::Error);
    QCOMPARE(box.buttons, toolkit::MessageButtons::Ok);
    QVERIFY(QFileInfo(f.path(kHistory)).isDir());

    // Traced all the same, on an area cleared because the grid was open; then the usual end.
    expected.clear(form.frame());
    expected.trace(form.frame(), "جـا(س)");
    COMPARE_SURFACES(f, expected);
    // The formula still enters the list, although there is no file to keep it in.
    QCOMPARE(listItems(f), QStringList{QStringLiteral("جـا(س)ـ")});
    QCOMPARE(toolkit::logicalFormula(form.windowTitle()), QStringLiteral("جـا(س) ـ"));
    QVERIFY(f.find<QWidget>("StopDrawBtn")->isHidden());
    QVERIFY(f.find<QWidget>("funcColorBtn")->isHidden());
    QVERIFY(f.find<QWidget>("colorst")->isHidden());
    // The clearing done for the open grid must not stay behind as the user's setting; the next
    // draw depends on its still being off.
    QVERIFY(!form.options().ClearBeforeDraw);
    QVERIFY(!form.drawCommandRunning());
    QVERIFY(f.find<QWidget>("DrawBtn")->isEnabled());

    // The next command leaves the folder alone without a word, keeps the history in the
    // list and draws again.
    drawing::typeFormula(f, QStringLiteral("س"));
    QTest::keyClick(drawing::editLine(f), Qt::Key_Return);
    QCOMPARE(f.dialogs.messages.size(), 1);
    QVERIFY(QFileInfo(f.path(kHistory)).isDir());
    // The reference is not cleared this time: the first command closed the grid and the box is
    // unticked, so the line lies over the sine.
    expected.trace(form.frame(), "س");
    COMPARE_SURFACES(f, expected);
    QCOMPARE(listItems(f), (QStringList{QStringLiteral("جـا(س)ـ"), QStringLiteral("سـ")}));
}

void TestDrawCommand::historyFileFails_data() {
    QTest::addColumn<QByteArray>("initialFile");  // null: no file
    // With a file present the count runs open 1, read 2, read 3 at the end, create 4, write 5.
    // With none, the first counted operation is already the create. A change in how the command
    // reads or writes shifts these numbers.
    QTest::addColumn<int>("failingOperation");    // counted from the draw command's first
    QTest::addColumn<QString>("operation");       // the one that fails
    QTest::addColumn<QString>("box");
    QTest::addColumn<QByteArray>("fileAfter");

    // Holds a formula other than the one drawn. If it held س^2ـ already there would be nothing to
    // add, and the rows that fail while writing would never get that far.
    const QByteArray history = cp1256(QStringLiteral("جتا(س)ـ\r\n"));
    using namespace error_texts;
    // Reading: open, read, read (the end); writing: create, write, ...
    QTest::newRow("opening for reading")
        << history << 1 << "open" << cannotOpenHistory(kNoPermission) << history;
    QTest::newRow("reading") << history << 2 << "read" << cannotOpenHistory(ioError(5)) << history;
    QTest::newRow("creating a new file") << QByteArray() << 1 << "create"
                                         << cannotCreateHistory(kNoPermission)
                                         << QByteArrayLiteral("<missing>");
    QTest::newRow("creating the new file over the old")
        << history << 4 << "create" << cannotCreateHistory(kNoPermission) << history;
    // The old content is expected in full after the failed write, so the command may not empty or
    // overwrite the existing file before the new one is complete.
    QTest::newRow("a short write") << history << 5 << "write" << cannotCreateHistory(kDiskFull)
                                   << history;
}

// The history file fails at one of its operations: the standard error box says which way,
// the file is left as it was, and the formula is traced all the same.
void TestDrawCommand::historyFileFails() {
    QFETCH(QByteArray, initialFile);
    QFETCH(int, failingOperation);
    QFETCH(QString, operation);
    QFETCH(QString, box);
    QFETCH(QByteArray, fileAfter);

    FormFixture f;
    if (!initialFile.isNull()) QVERIFY(writeFile(f.path(kHistory), initialFile));
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    TFuncForm& form = *f.form;
    Reference expected(f);
    drawing::typeFormula(f, QStringLiteral("س^2"));
    {
        toolkit::FaultyFileAccess faults;
        // Declared after the object it installs, so it is destroyed first and the faulty access is
        // taken out of use while it still exists. The block starts after typing, which makes the
        // draw command's first operation number 1.
        const toolkit::ScopedFileAccess installed(faults);
        faults.failAt(failingOperation, toolkit::FaultyFileAccess::Once);
        drawing::pressDraw(f);
        QVERIFY2(faults.injected(), qPrintable(faults.log().join(u' ')));
        // Guards the numbers in the table: if the sequence of operations changes, the wrong one
        // fails and its name no longer matches the row.
        QCOMPARE(faults.failedOperation(), operation);
    }

    QCOMPARE(drawing::messageTexts(f), QStringList{box});
    QCOMPARE(f.dialogs.messages[0].title, QStringLiteral("خطأ"));
    QCOMPARE(contentOf(f.path(kHistory)), fileAfter);
    expected.clear(form.frame());
    expected.trace(form.frame(), "س^2");
    COMPARE_SURFACES(f, expected);
    // Asks only that the formula is there. The rows start from different files, and the failure
    // can come before or after the reading, so the remaining items are not compared.
    QVERIFY(listItems(f).contains(QStringLiteral("س^2ـ")));
    QVERIFY(f.find<QWidget>("StopDrawBtn")->isHidden());
    QVERIFY(!form.drawCommandRunning());
    QVERIFY(form.options().ClearBeforeDraw);
}

void TestDrawCommand::resizeBeforeTheFirstDrawOnlyShowsTheAboutPanel() {
    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    TFuncForm& form = *f.form;
    const QImage picture = drawing::pictureCanvas(f).convertToFormat(QImage::Format_RGB32);

    drawing::resizeWindow(f, QSize(660, 530));
    if (QTest::currentTestFailed()) return;

    // Waits with the event loop running, as the panel may appear only once the resize has been
    // handled.
    QTRY_VERIFY(f.find<QWidget>("OkBtn")->isVisible());
    QVERIFY(!f.find<QWidget>("PanelR")->isVisible());
    // The flag still stands because nothing has been drawn; the first draw is what lowers it.
    QVERIFY(form.flags().FirstResize);
    QVERIFY(drawing::firstDifference(drawing::pictureCanvas(f), picture).isEmpty());
    QCOMPARE(toolkit::logicalFormula(form.windowTitle()), QStringLiteral("رسم دالة رياضي"));
    QVERIFY(!QFile::exists(f.path(kHistory)));
    QVERIFY(f.dialogs.messages.isEmpty());
}

void TestDrawCommand::resizeAfterADrawRetraces_data() {
    QTest::addColumn<bool>("clear");
    QTest::addColumn<QSize>("size");
    QTest::newRow("smaller, cleared") << true << QSize(640, 520);
    QTest::newRow("smaller, not cleared") << false << QSize(640, 520);
    // The drawing area becomes taller than the title picture, which grows with it.
    QTest::newRow("taller than the picture, not cleared") << false << QSize(760, 700);
}

void TestDrawCommand::resizeAfterADrawRetraces() {
    QFETCH(bool, clear);
    QFETCH(QSize, size);
    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    TFuncForm& form = *f.form;
    Reference expected(f);
    drawing::typeFormula(f, QStringLiteral("جتا(س)"));
    drawing::pressDraw(f);
    // A copy, because the frame changes with the resize and the checks below need the old values
    // beside the new ones.
    const plotting::GraphFrame before = form.frame();
    expected.clear(before);
    expected.trace(before, "جتا(س)");
    if (!clear) QTest::mouseClick(f.find<QCheckBox>("IsClearBtn"), Qt::LeftButton);

    drawing::resizeWindow(f, size);
    if (QTest::currentTestFailed()) return;

    const plotting::GraphFrame& after = form.frame();
    // Makes sure the resize really reached the drawing area; otherwise the comparisons that follow
    // would prove little.
    QVERIFY(after.AreaWidth != before.AreaWidth);
    // The origin keeps its pixel position, so the picture is not centred again in the new area.
    QCOMPARE(after.OriginX, before.OriginX);
    QCOMPARE(after.OriginY, before.OriginY);
    // The frame comes off (for the area's new size), then the draw command clears and
    // retraces, even with "مسح" not ticked.
    expected.window = plotting::ResizedWindowImage(
        expected.window, QSize(after.AreaWidth, after.AreaHeight), expected.picture,
        drawing::pictureView(f)->palette().color(drawing::pictureView(f)->backgroundRole()));
    // The reference repeats the window's steps in their order: new size, frame lines, clear,
    // trace. The clear has no condition, and the user's setting is checked separately afterwards.
    expected.frameLines(after);
    expected.clear(after);
    expected.trace(after, "جتا(س)");
    COMPARE_SURFACES(f, expected);
    QCOMPARE(form.options().ClearBeforeDraw, clear);
    QVERIFY(!form.flags().FirstResize);
    QCOMPARE(toolkit::logicalFormula(form.windowTitle()), QStringLiteral("جتا(س) ـ"));
    // The retrace goes through the draw command again, but the formula is already known, so there
    // is still one line.
    QCOMPARE(contentOf(f.path(kHistory)), historyBytes({QStringLiteral("جتا(س)ـ")}));
    QVERIFY(f.dialogs.messages.isEmpty());

    // The picture never shrinks, and grows to the area: what is saved is what is seen.
    const QImage& picture = drawing::pictureCanvas(f);
    // Width and height are settled separately from a least size of 616 by 492: an area of 600 by
    // 600 would give a picture of 616 by 600.
    QCOMPARE(picture.size(), QSize(std::max(616, after.AreaWidth), std::max(492, after.AreaHeight)));
    // Such a strip exists only when the area is taller than 492 and narrower than the picture.
    // With an area of 600 by 600 it would begin at column 600 and row 492, and be 16 wide and 108
    // high.
    if (after.AreaHeight > 492 && after.AreaWidth < picture.width()) {
        // New pixels beyond the area take the background colour.
        const QRect grown(after.AreaWidth, 492, picture.width() - after.AreaWidth,
                          after.AreaHeight - 492);
        QCOMPARE(drawing::countColour(picture, grown, drawing::kBlue),
                 grown.width() * grown.height());
    }
}

void TestDrawCommand::resizeAfterTheExitCommandDrawsNothing() {
    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    TFuncForm& form = *f.form;
    // Needed to give the test its meaning: after a draw a resize normally retraces, so only the
    // exit request can be what prevents it here.
    drawing::pressDraw(f);
    // Deep copies, so that later painting by the window cannot reach the images kept for
    // comparison.
    const QImage picture = drawing::pictureCanvas(f).copy();
    const QImage canvas = drawing::windowCanvas(f).copy();
    const QString title = form.windowTitle();

    f.find<QAction>("ExitM")->trigger();
    QVERIFY(!form.isVisible());
    QVERIFY(form.flags().ExitRequested);
    // The exit has hidden the window, and Qt delivers the resize of a hidden widget when it is
    // shown. That is why show() follows, and why the new width is waited for.
    form.resize(640, 520);
    form.show();
    QTRY_COMPARE(form.frame().AreaWidth, 640 - drawing::kPanelWidth);

    QVERIFY(drawing::firstDifference(drawing::pictureCanvas(f), picture).isEmpty());
    // The window canvas was cut to the smaller area, and nothing was painted on it.
    const QImage& now = drawing::windowCanvas(f);
    QCOMPARE(now.size(), QSize(form.frame().AreaWidth, form.frame().AreaHeight));
    // Compares with the top left part of the earlier canvas, which is what remains if the cut
    // keeps its pixels and paints nothing.
    QVERIFY(drawing::firstDifference(now, canvas.copy(now.rect())).isEmpty());
    QCOMPARE(toolkit::logicalFormula(form.windowTitle()), title);
    QVERIFY(f.dialogs.messages.isEmpty());
}

QTEST_MAIN(TestDrawCommand)
#include "tst_draw_command.moc"
