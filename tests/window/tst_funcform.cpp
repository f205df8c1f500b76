// SPDX-License-Identifier: GPL-3.0-or-later

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QResource>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextEdit>
#include <QWindow>

#include "form_fixture.h"
#include "formula/reporter.h"
#include "plotting/frame_lines.h"
#include "plotting/surfaces.h"
#include "toolkit/canvas.h"
#include "toolkit/codepage.h"
#include "toolkit/color_grid.h"
#include "toolkit/indexed_bmp.h"
#include "toolkit/picture_view.h"
#include "toolkit/simple_combo.h"
#include "toolkit/spin_box.h"

using window::TFuncForm;

namespace {

// How a control's place is checked.
enum Place {
    // The rectangle in the row must match in position and in size. A null rectangle switches the
    // check off, which is how rows for controls that have no fixed place are written.
    Exact,        // exactly the place given
    GrowsLeft,    // top and height given; grown to the left for its caption (moved right
                  // only when that would leave the panel)
    StripB,       // in funcPanelB, the group hugging the right edge: gap to it, top, height
    StripU,       // likewise in funcPanelU
    StripULabel,  // a label in funcPanelU: its left edge, moved with the group, and its top
};

// Tries the button base class first, so push buttons, check boxes and radio buttons share one
// branch. A widget of another kind gives a null string, which is harmless as long as its row in
// controls_data() has an empty caption, because controls() then skips the comparison.
QString captionOf(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    if (auto* c = qobject_cast<toolkit::SimpleComboBox*>(w)) return c->text();
    return QString();
}

}  // namespace

// Each test below builds its own FormFixture, so no form state passes from one test to the next
// and they can be run singly or in a different order. A slot whose name ends in _data fills the
// table for the slot of the same name, which Qt Test then runs once per row.
class TestFuncForm : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this slot once, before the first test, so the application set-up is in place
    // when the first form is made.
    void initTestCase() { setUpApplicationForTests(); }
    void startsOnTheAboutPanel();
    void formCreateSetsTheState();
    void okButtonLeavesTheAboutPanel();
    void aboutCommandComesBack();
    void controls_data();
    void controls();
    void spinBoxes_data();
    void spinBoxes();
    void menu_data();
    void menu();
    void readsRightToLeft();
    void titlePictureIsBuiltIn();
    void areaShowsTheTitleFromItsFirstPaint();
    void stripButtonsGetTheirIconsWhenShown();
    void drawingAreaFollowsResize();
    void restoredAndSmallestSizes();
    void titlesCarryNoLatinName();
    void resetAxesPutsTheFrameBack_data();
    void resetAxesPutsTheFrameBack();
    void formulaBoxesUseTheErrorDialog();
};

// Checks the first screen: the title picture, the credit strip and the OK button are up, while the
// three working panels are away.
void TestFuncForm::startsOnTheAboutPanel() {
    FormFixture f;
    TFuncForm& form = f.createAndShow();
    QCOMPARE(form.objectName(), QStringLiteral("FuncForm"));
    QCOMPARE(toolkit::logicalFormula(form.windowTitle()), QStringLiteral("رسم دالة رياضي"));
    QVERIFY(form.windowState() & Qt::WindowMaximized);
    QVERIFY(form.isVisible());

    // A child of a hidden window also reports that it is not visible. The check on the form just
    // above is therefore what makes these results speak for the panels themselves. The panel name
    // is passed as the message so that a failure tells which pass of the loop it came from.
    for (const char* hidden : {"PanelR", "funcPanelB", "funcPanelU"}) {
        QVERIFY2(!f.find<QWidget>(hidden)->isVisible(), hidden);
    }
    auto* ok = f.find<QPushButton>("OkBtn");
    QVERIFY(ok->isVisible());
    QCOMPARE(ok->text(), QStringLiteral("حسناً"));
    QCOMPARE(ok->pos(), QPoint(10, 10));
    QCOMPARE(ok->height(), 25);
    // The height is fixed but the width has just a lower bound, so a font that needs more room for
    // the caption does not fail the test.
    QVERIFY(ok->width() >= 75);
    QVERIFY(f.find<QWidget>("funcimg1")->isVisible());
    QVERIFY(f.find<QWidget>("Panel1")->isVisible());
    QVERIFY(form.menuBar()->isVisible());
    // The picture fills the window down to the credit strip.
    auto* picture = f.find<QWidget>("funcimg1");
    auto* credit = f.find<QWidget>("Panel1");
    // The height equals the strip's y, so the last picture row is directly above the strip, with
    // neither a gap nor an overlap.
    QCOMPARE(picture->geometry(), QRect(0, 0, credit->width(), credit->y()));
    QCOMPARE(form.cursor().shape(), Qt::ArrowCursor);
    QVERIFY(f.dialogs.messages.isEmpty());
}

// Looks at the form between creation and showing. The frame, the options and the edit line must
// already hold their starting values at this point, without help from a show or resize event.
void TestFuncForm::formCreateSetsTheState() {
    FormFixture f;
    TFuncForm& form = f.create();  // FormCreate has run; the window is not shown yet
    auto* stripB = f.find<QWidget>("funcPanelB");
    auto* panelR = f.find<QWidget>("PanelR");
    const plotting::GraphFrame& frame = form.frame();
    // The panels are hidden at this stage but already have sizes, and the frame is worked out from
    // those: the strip spans the full width and the right-hand panel takes its share of it.
    QCOMPARE(frame.AreaWidth, stripB->width() - panelR->width());
    QCOMPARE(frame.AreaHeight, panelR->height());
    QVERIFY(frame.AreaWidth > 0 && frame.AreaHeight > 0);
    // Integer division, so an odd size rounds down: a width of 505 puts the origin at 252.
    // resetAxesPutsTheFrameBack() expects the same rule.
    QCOMPARE(frame.OriginX, frame.AreaWidth / 2);
    QCOMPARE(frame.OriginY, frame.AreaHeight / 2);
    // The same 40 is the starting value of both unit boxes in spinBoxes_data(); the frame and the
    // boxes have to agree from the start.
    QCOMPARE(frame.UnitX, 40);
    QCOMPARE(frame.UnitY, 40);
    QVERIFY(frame.EqualUnits);
    QCOMPARE(frame.LineColor, QColor(255, 255, 0));
    QCOMPARE(frame.BackColor, QColor(0, 0, 255));

    QVERIFY(form.options().ClearBeforeDraw);
    QVERIFY(!form.options().DrawCounterpart);
    QVERIFY(!form.options().IntegerPartOnly);
    // Equal to the starting value of the DelayTimer box, which is also that box's maximum.
    QCOMPARE(form.options().DrawSpeed, 200);
    // Still set because the window has not been shown yet.
    QVERIFY(form.flags().FirstResize);
    QVERIFY(!form.flags().ExitRequested);
    QVERIFY(form.flags().FilePrefix.isEmpty());

    // The sine, in code page 1256, in the working copy and in the edit line.
    QCOMPARE(QByteArray::fromStdString(form.FormulaText()),
             QByteArray("\xCC\xDC\xC7\x28\xD3\x29\xDC"));
    auto* list = f.find<toolkit::SimpleComboBox>("FuncList1");
    QCOMPARE(list->text(), QStringLiteral("جـا(س)ـ"));
    // The text sits in the edit line without having been picked from the list, which is still
    // empty.
    QCOMPARE(list->count(), 0);

    auto* countY = f.find<QWidget>("CountY");
    // isHidden() is used in place of isVisible() because the window is not on the screen:
    // isVisible() would be false for every child, whereas isHidden() tells whether the child
    // itself was put away. The box for the second unit is both hidden and disabled while
    // EqualUnits is on.
    QVERIFY(countY->isHidden());
    QVERIFY(!countY->isEnabled());
    QCOMPARE(form.cursor().shape(), Qt::ArrowCursor);
    QVERIFY(f.find<QWidget>("PanelR")->isHidden());
    QVERIFY(!f.find<QWidget>("OkBtn")->isHidden());
}

// Goes from the about panel to the working layout and checks that the panels tile the window:
// picture and right-hand panel side by side, and the three strips stacked below them.
void TestFuncForm::okButtonLeavesTheAboutPanel() {
    FormFixture f;
    TFuncForm& form = f.createAndShow();
    QTest::mouseClick(f.find<QPushButton>("OkBtn"), Qt::LeftButton);

    for (const char* shown : {"PanelR", "funcPanelB", "funcPanelU"}) {
        QVERIFY2(f.find<QWidget>(shown)->isVisible(), shown);
    }
    QVERIFY(!f.find<QWidget>("OkBtn")->isVisible());
    // The drawing area is what lies left of the panel and above the strips, and its size is
    // the frame's.
    auto* picture = f.find<QWidget>("funcimg1");
    // Ties the widget to the frame: if the two sizes differed, the curve would be worked out for
    // an area other than the one shown.
    QCOMPARE(picture->geometry(), QRect(0, 0, form.frame().AreaWidth, form.frame().AreaHeight));
    QCOMPARE(picture->width() + f.find<QWidget>("PanelR")->width(),
             f.find<QWidget>("funcPanelB")->width());
    // QRect::bottom() is top + height - 1, so a picture 400 high at y 0 has its bottom at 399.
    // Adding 1 gives the first row below it, where the strip must begin.
    QCOMPARE(picture->geometry().bottom() + 1, f.find<QWidget>("funcPanelB")->y());
    // Together with the next two checks this fixes the strip heights at 34, 30 and 23.
    // drawingAreaFollowsResize() subtracts the same three numbers from the height of the central
    // widget.
    QCOMPARE(f.find<QWidget>("funcPanelU")->y(), f.find<QWidget>("funcPanelB")->y() + 34);
    QCOMPARE(f.find<QWidget>("Panel1")->y(), f.find<QWidget>("funcPanelU")->y() + 30);
    QCOMPARE(f.find<QWidget>("Panel1")->height(), 23);
    QCOMPARE(f.find<QWidget>("PanelR")->width(), 185);
    QVERIFY(f.dialogs.messages.isEmpty());
}

// Makes the round trip: about panel, working layout, about panel again through the menu command,
// and back to the working layout.
void TestFuncForm::aboutCommandComesBack() {
    FormFixture f;
    TFuncForm& form = f.createAndShow();
    QTest::mouseClick(f.find<QPushButton>("OkBtn"), Qt::LeftButton);
    // A copy, not a reference: frame() gives access to the form's current frame, so a reference
    // would compare the frame with itself further down.
    const plotting::GraphFrame before = form.frame();

    f.find<QAction>("HolFuncM")->trigger();
    QVERIFY(!f.find<QWidget>("PanelR")->isVisible());
    QVERIFY(!f.find<QWidget>("funcPanelB")->isVisible());
    QVERIFY(!f.find<QWidget>("funcPanelU")->isVisible());
    QVERIFY(f.find<QWidget>("OkBtn")->isVisible());
    QCOMPARE(f.find<QWidget>("OkBtn")->pos(), QPoint(10, 10));
    // The frame keeps the working drawing area while the panels are away.
    QCOMPARE(form.frame().AreaWidth, before.AreaWidth);
    QCOMPARE(form.frame().AreaHeight, before.AreaHeight);

    // The button has to work a second time too, after the command has brought it back.
    QTest::mouseClick(f.find<QPushButton>("OkBtn"), Qt::LeftButton);
    QVERIFY(f.find<QWidget>("PanelR")->isVisible());
    QVERIFY(!f.find<QWidget>("OkBtn")->isVisible());
}

// One row per control. What the design rectangle means depends on the place column: a full
// geometry for Exact, or a position in a strip of the design width for the strip kinds, which
// controls() shifts to the real width. An empty caption means that the caption is not compared.
void TestFuncForm::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("checked");  // -1: not a check box or radio button
    QTest::addColumn<int>("place");
    QTest::addColumn<QRect>("design");

    // Captions are converted from UTF-8 because they hold Arabic, while object and class names are
    // plain Latin. The place is stored as an int to match its column, and controls() casts it
    // back.
    auto row = [](const char* name, const char* cls, const char* parent, const char* caption,
                  bool shown, int checked, Place place, QRect design) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(cls)
                            << QString::fromLatin1(parent) << QString::fromUtf8(caption) << shown
                            << checked << int(place) << design;
    };
    // The null rectangle leaves the geometry unchecked, and the empty caption leaves the text
    // unchecked. Class, parent and visibility are still compared.
    row("ArText", "QTextEdit", "ClientArea", "", false, -1, Exact, QRect());
    row("colorst", "QLabel", "ClientArea",
        "استخدم مفتاح الفأرة الأيسر لتغيير لون خط الرسم والأيمن لتغيير لون الخلفية . وفي "
        "النهاية أنقر (رسم) لتثبيت الألوان         لاحظ المستطيل أعلى يسار الشاشة.",
        false, -1, Exact, QRect(26, 253, 272, 52));
    row("funcColorBtn", "toolkit::ColorGrid", "ClientArea", "", false, -1, Exact,
        QRect(26, 136, 272, 116));
    row("ArabLabel1", "QLabel", "PanelR", "أكتب دالة  أو اخترها من أسفل", true, -1, GrowsLeft,
        QRect(19, 8, 142, 16));
    row("FuncList1", "toolkit::SimpleComboBox", "PanelR", "جـا(س)ـ", true, -1, Exact,
        QRect(6, 30, 161, 131));
    row("funcRadioGroup1", "QGroupBox", "PanelR", "               دوال شهيرة  ", true, -1, Exact,
        QRect(16, 162, 150, 267));
    // The radio buttons lie inside the group box on the screen but are children of PanelR, so
    // their coordinates count from the panel. With the box's top at 162, the first button at 180
    // is 18 pixels below it, and the rest follow at steps of 20 down to 320.
    row("SinBtn", "QRadioButton", "PanelR", "جـا(س)ـ", true, 1, Exact, QRect(40, 180, 113, 17));
    row("CosBtn", "QRadioButton", "PanelR", "جتا(س)ـ", true, 0, Exact, QRect(40, 200, 113, 17));
    row("TanBtn", "QRadioButton", "PanelR", "ظـا(س)ـ", true, 0, Exact, QRect(40, 220, 113, 17));
    row("LogBtn", "QRadioButton", "PanelR", "لـغ(س)ـ", true, 0, Exact, QRect(40, 240, 113, 17));
    row("AbsBtn", "QRadioButton", "PanelR", "|س|", true, 0, Exact, QRect(40, 260, 113, 17));
    row("ExpBtn", "QRadioButton", "PanelR", "سe  ـ(قوة س)ـ", true, 0, Exact,
        QRect(40, 280, 113, 17));
    row("arctanbtn", "QRadioButton", "PanelR", "ظاع(س)ـ", true, 0, Exact, QRect(40, 300, 113, 17));
    row("sqrtbtn", "QRadioButton", "PanelR", "جذر(س)ـ", true, 0, Exact, QRect(40, 320, 113, 17));
    // This button ends at 340 + 80 = 420, the right end of the funcPanelB group that controls()
    // uses in its sum.
    row("DrawBtn", "QPushButton", "funcPanelB", "&رسم", true, -1, StripB, QRect(340, 5, 80, 25));
    // Hidden as long as no drawing has been started, yet its geometry is checked like that of its
    // visible neighbours.
    row("StopDrawBtn", "QPushButton", "funcPanelB", "وقف الرسم", false, -1, StripB,
        QRect(220, 5, 89, 25));
    row("FuncCloseBtn", "QPushButton", "funcPanelB", "رجوع", true, -1, StripB,
        QRect(20, 5, 80, 25));
    // This box ends at 540 + 45 = 585, the right end of the funcPanelU group.
    row("IsClearBtn", "QCheckBox", "funcPanelU", "مسح", true, 1, StripU, QRect(540, 7, 45, 17));
    row("CheckBox1", "QCheckBox", "funcPanelU", "صحيح", true, 0, StripU, QRect(475, 7, 50, 17));
    row("NatherBtn", "QCheckBox", "funcPanelU", "نظير", true, 0, StripU, QRect(420, 7, 41, 17));
    row("NormCheck", "QCheckBox", "funcPanelU", "نظامية س=ع", true, 1, StripU,
        QRect(299, 7, 97, 17));
    // Width and height are zero because the StripULabel check reads just the left edge and the
    // top; a label's size depends on the font.
    row("xlabel", "QLabel", "funcPanelU", "س", true, -1, StripULabel, QRect(275, 6, 0, 0));
    row("Countx", "toolkit::SpinBox", "funcPanelU", "", true, -1, StripU, QRect(220, 2, 50, 26));
    row("YLabel", "QLabel", "funcPanelU", "ع", true, -1, StripULabel, QRect(195, 6, 0, 0));
    row("CountY", "toolkit::SpinBox", "funcPanelU", "", false, -1, StripU, QRect(140, 2, 50, 26));
    row("Label1", "QLabel", "funcPanelU", "السرعة", true, -1, StripULabel, QRect(75, 7, 0, 0));
    row("DelayTimer", "toolkit::SpinBox", "funcPanelU", "", true, -1, StripU, QRect(20, 2, 50, 26));
    row("Panel1", "QLabel", "ClientArea",
        "هذه النسخة مقدَّمة من المؤلف إلى مكتب توجيه الحاسوب، وهي ليست للبيع - 2000م", true, -1,
        Exact, QRect());
}

// Checks one row of controls_data() on a fresh form in the working layout. The OK button is
// clicked first, since the strips have their visible state and final width only after that.
void TestFuncForm::controls() {
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, parentName);
    QFETCH(QString, caption);
    QFETCH(bool, shown);
    QFETCH(int, checked);
    QFETCH(int, place);
    QFETCH(QRect, design);

    FormFixture f;
    f.createAndShow();
    QTest::mouseClick(f.find<QPushButton>("OkBtn"), Qt::LeftButton);

    auto* control = f.form->findChild<QWidget*>(name);
    // Stops the test for a missing name before the pointer is used below.
    QVERIFY(control);
    // inherits() also accepts a class derived from the expected one. On failure the message gives
    // the class that was really found.
    QVERIFY2(control->inherits(className.toLatin1()), control->metaObject()->className());
    QCOMPARE(control->parentWidget()->objectName(), parentName);
    if (!caption.isEmpty()) QCOMPARE(captionOf(control), caption);
    QCOMPARE(control->isVisible(), shown);
    // The cast gives null for a widget that is not a button, so a row may have 0 or 1 here only if
    // its control is a check box or radio button.
    if (checked >= 0) {
        QCOMPARE(qobject_cast<QAbstractButton*>(control)->isChecked(), checked == 1);
    }

    const QRect g = control->geometry();
    const int stripWidth = control->parentWidget()->width();
    switch (Place(place)) {
        case Exact:
            if (!design.isNull()) QCOMPARE(g, design);
            break;
        // For the design rectangle (19, 8, 142, 16) the right edge is 160. A caption that needs
        // 150 pixels moves the left edge to 11 and keeps the right one at 160. One that needs 170
        // would start at -9, so the label is moved right instead. The right edge is therefore
        // compared exactly only when the left edge is beyond 2, where no such move can have taken
        // place.
        case GrowsLeft:
            QCOMPARE(g.top(), design.top());
            QCOMPARE(g.height(), design.height());
            QCOMPARE(g.width(), std::max(design.width(), control->sizeHint().width()));
            QVERIFY(g.left() >= 0);
            QVERIFY(g.right() >= design.right());
            if (g.left() > 2) QCOMPARE(g.right(), design.right());
            break;
        case StripB:
        case StripU: {
            // The right end of the last control of each group in design coordinates: DrawBtn for
            // funcPanelB, IsClearBtn for funcPanelU.
            const int groupRight = Place(place) == StripB ? 420 : 585;
            // The group ends 20 pixels from the strip's right edge, as it starts 20 pixels
            // from the left edge of a strip of the design width.
            QCOMPARE(stripWidth - (g.right() + 1), 20 + groupRight - (design.right() + 1));
            QCOMPARE(g.top(), design.top());
            QCOMPARE(g.height(), design.height());
            // Since the right edge is fixed by the check above, a control that is wider than its
            // design has grown to the left.
            QVERIFY(g.width() >= design.width());
            // The caption fits.
            QVERIFY(g.width() >= control->sizeHint().width());
            break;
        }
        case StripULabel:
            // The group moves by the strip width less 605, that is 585 plus the margin of 20. In a
            // strip 808 wide the shift is 203, so xlabel goes from 275 to 478. The left edge is
            // compared because a label keeps that side whatever its caption's width.
            QCOMPARE(g.left(), design.left() + stripWidth - 20 - 585);
            QCOMPARE(g.top(), design.top());
            break;
    }
}

// The starting value need not be a whole number of steps above the minimum: from 2 in steps of 5
// come 37 and 42, yet the unit boxes start at 40. A model that rounded values to its steps would
// fail here.
void TestFuncForm::spinBoxes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("value");
    QTest::newRow("Countx") << "Countx" << 2 << 240 << 5 << 40;
    QTest::newRow("CountY") << "CountY" << 2 << 240 << 5 << 40;
    QTest::newRow("DelayTimer") << "DelayTimer" << 0 << 200 << 10 << 200;
}

void TestFuncForm::spinBoxes() {
    QFETCH(QString, name);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, step);
    QFETCH(int, value);
    FormFixture f;
    f.create();
    auto* box = f.form->findChild<toolkit::SpinBox*>(name);
    QVERIFY(box);
    QCOMPARE(box->model().minimum(), minimum);
    QCOMPARE(box->model().maximum(), maximum);
    QCOMPARE(box->model().step(), step);
    QCOMPARE(box->model().value(), value);
    // The model and the text shown are checked separately, because a right number in the model
    // does not prove that the edit line was updated.
    QCOMPARE(box->text(), QString::number(value));
}

// The menu column holds the object name of the owning menu: N3 is the first menu on the bar and N1
// the second. An empty caption marks a separator, and an empty shortcut means that the item has
// none. A new menu item also needs its place in the list at the end of menu().
void TestFuncForm::menu_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    QTest::newRow("OpenM") << "OpenM"
                           << "N3"
                           << "&فتح"
                           << "Ctrl+O";
    QTest::newRow("SaveM") << "SaveM"
                           << "N3"
                           << "&حفظ"
                           << "Ctrl+S";
    QTest::newRow("SaveAsM") << "SaveAsM"
                             << "N3"
                             << "&حفظ باسم"
                             << "";
    QTest::newRow("PrintM") << "PrintM"
                            << "N3"
                            << "&طباعة"
                            << "Ctrl+P";
    QTest::newRow("CopyPictureM") << "CopyPictureM"
                                  << "N3"
                                  << "نسخ الصورة"
                                  << "Ctrl+Shift+C";
    QTest::newRow("ExportM") << "ExportM"
                             << "N3"
                             << "تصدير…"
                             << "";
    QTest::newRow("SaveLessonM") << "SaveLessonM"
                                 << "N3"
                                 << "حفظ الدرس…"
                                 << "";
    QTest::newRow("OpenLessonM") << "OpenLessonM"
                                 << "N3"
                                 << "فتح درس…"
                                 << "";
    QTest::newRow("N5") << "N5"
                        << "N3"
                        << ""
                        << "";
    QTest::newRow("ExitM") << "ExitM"
                           << "N3"
                           << "&خروج"
                           << "Ctrl+Q";
    QTest::newRow("ColorM") << "ColorM"
                            << "N1"
                            << "ألوان"
                            << "";
    QTest::newRow("LegacyArithmeticM") << "LegacyArithmeticM"
                                       << "N1"
                                       << "الحساب القديم (كما في النسخة الأولى)"
                                       << "";
    QTest::newRow("PrintActualSizeM") << "PrintActualSizeM"
                                      << "N1"
                                      << "بالحجم الفعلي"
                                      << "";
    QTest::newRow("PrintBlackOnWhiteM") << "PrintBlackOnWhiteM"
                                        << "N1"
                                        << "الطباعة بالأسود على الأبيض"
                                        << "";
    QTest::newRow("ResetAxesM") << "ResetAxesM"
                                << "N1"
                                << "إعادة المحاور"
                                << "Ctrl+0";
    QTest::newRow("AxisNumbersM") << "AxisNumbersM" << "N1" << "أرقام المحاور" << "";
    QTest::newRow("GridLinesM") << "GridLinesM" << "N1" << "خطوط الشبكة" << "";
    QTest::newRow("ArabicDigitsM") << "ArabicDigitsM" << "N1" << "الأرقام ٠ ١ ٢" << "";
    QTest::newRow("CoordinatesM") << "CoordinatesM" << "N1" << "الإحداثيات تحت الفأرة" << "";
    QTest::newRow("ZoomInM") << "ZoomInM" << "N1" << "تكبير" << "Ctrl++";
    QTest::newRow("ZoomOutM") << "ZoomOutM"
                              << "N1"
                              << "تصغير"
                              << "Ctrl+-";
    QTest::newRow("LegendM") << "LegendM" << "N1" << "دليل المنحنيات" << "";
    QTest::newRow("TracePointM") << "TracePointM" << "N1" << "نقطة التتبع على المنحنى" << "";
    // This item opens a submenu, but the name is looked up among the actions of the owning menu,
    // so the action itself must carry it and not just the QMenu.
    QTest::newRow("LineWidthMenu") << "LineWidthMenu" << "N1" << "سمك الخط" << "";
    QTest::newRow("TableM") << "TableM" << "N1" << "جدول القيم" << "F4";
    QTest::newRow("SpecialPointsM") << "SpecialPointsM" << "N1" << "النقاط الخاصة" << "";
    QTest::newRow("HolFuncM") << "HolFuncM"
                              << "N1"
                              << "&حول البرنامج"
                              << "";
}

// Checks one item by its row, then the menu bar and the complete order of the owning menu. The
// last two do not depend on the item, so a wrong order fails the rows of that whole menu together.
void TestFuncForm::menu() {
    QFETCH(QString, name);
    QFETCH(QString, menu);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    FormFixture f;
    f.create();
    auto* owner = f.form->findChild<QMenu*>(menu);
    QVERIFY(owner);
    QAction* item = nullptr;
    // Searches just the menu's own actions, so an item that had slipped into a submenu or into the
    // other menu is not found.
    for (QAction* action : owner->actions()) {
        if (action->objectName() == name) item = action;
    }
    QVERIFY(item);
    QCOMPARE(item->isSeparator(), caption.isEmpty());
    QCOMPARE(item->text(), caption);
    // An empty string gives an empty key sequence, which is what an action without a shortcut
    // returns. The portable form keeps the table independent of the system's language and key
    // names.
    QCOMPARE(item->shortcut(), QKeySequence::fromString(shortcut, QKeySequence::PortableText));

    // The menu bar: "&ملف", "خيارات", then the help command on the bar itself.
    const QList<QAction*> bar = f.form->menuBar()->actions();
    QCOMPARE(bar.size(), 3);
    QCOMPARE(bar[0]->objectName(), QStringLiteral("N3"));
    QCOMPARE(bar[0]->text(), QStringLiteral("&ملف"));
    QCOMPARE(bar[1]->objectName(), QStringLiteral("N1"));
    QCOMPARE(bar[1]->text(), QStringLiteral("خيارات"));
    QCOMPARE(bar[2]->objectName(), QStringLiteral("HelpM"));
    QCOMPARE(bar[2]->text(), QStringLiteral("إظهار المساعدة"));
    // The third entry runs a command directly; with a menu attached, a click would open that
    // instead.
    QVERIFY(!bar[2]->menu());
    // The menus hold exactly these items, in this order.
    QStringList order;
    for (QAction* action : owner->actions()) order << action->objectName();
    // An empty string stands for an action without an object name. N5 is a separator that does
    // have one, so it appears by name and has a row of its own in menu_data().
    const QStringList expected =
        menu == QLatin1String("N3")
            ? QStringList{"OpenM",        "SaveM",          "SaveAsM", "PrintM",
                          "CopyPictureM", "ExportM",        "",        "SaveLessonM",
                          "OpenLessonM",  "RecentLessonsM", "N5",      "ExitM"}
            : QStringList{"ColorM",           "LegacyArithmeticM",
                          "PrintActualSizeM", "PrintBlackOnWhiteM",
                          "ResetAxesM",       "ZoomInM",
                          "ZoomOutM",         "",
                          "AxisNumbersM",     "GridLinesM",
                          "ArabicDigitsM",    "CoordinatesM",
                          "LegendM",          "TracePointM",
                          "LineWidthMenu",    "TableM",
                          "SpecialPointsM",   "",
                          "HolFuncM"};
    QCOMPARE(order, expected);
}

// Checks the reading direction where it can go wrong separately: the form, the menu bar, text
// alignment, check box layout and the help document, and that the drawing area is left out of it.
void TestFuncForm::readsRightToLeft() {
    FormFixture f;
    TFuncForm& form = f.createAndShow();
    QTest::mouseClick(f.find<QPushButton>("OkBtn"), Qt::LeftButton);

    QCOMPARE(form.layoutDirection(), Qt::RightToLeft);
    // The menu bar lays its items out from the right.
    QMenuBar* bar = form.menuBar();
    // actions() keeps the order in which the items were added, while actionGeometry() gives their
    // place on the screen. In a right-to-left bar the first action therefore has the largest x.
    const QRect file = bar->actionGeometry(bar->actions()[0]);
    const QRect options = bar->actionGeometry(bar->actions()[1]);
    const QRect help = bar->actionGeometry(bar->actions()[2]);
    QVERIFY(file.left() > options.right());
    QVERIFY(options.left() > help.right());
    QVERIFY(file.right() > bar->width() / 2);
    // Text boxes and labels read from the right.
    auto* edit = f.find<toolkit::SimpleComboBox>("FuncList1")->lineEdit();
    QCOMPARE(edit->layoutDirection(), Qt::RightToLeft);
    // alignment() also carries vertical flags, so the result is masked to its horizontal part
    // before the comparison. visualAlignment() turns a leading "left" into "right" for a
    // right-to-left widget, which makes the check one of what is seen and not of which flag was
    // set.
    const auto horizontal = Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter;
    QCOMPARE(QStyle::visualAlignment(edit->layoutDirection(), edit->alignment()) & horizontal,
             Qt::AlignRight);
    auto* label = f.find<QLabel>("ArabLabel1");
    QCOMPARE(QStyle::visualAlignment(label->layoutDirection(), label->alignment()) & horizontal,
             Qt::AlignRight);
    // A check box has its box on the right of its caption.
    auto* box = f.find<QCheckBox>("IsClearBtn");
    QStyleOptionButton option;
    // initFrom() copies the widget's rectangle and layout direction into the option. Without it
    // the style would place the indicator for a default, left-to-right box.
    option.initFrom(box);
    const QRect indicator =
        box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QVERIFY(indicator.center().x() > box->width() / 2);
    // The help text reads from the right too.
    auto* help_text = f.find<QTextEdit>("ArText");
    // The document has a text direction of its own, apart from the widget's layout direction, so
    // it is checked by itself.
    QCOMPARE(help_text->document()->defaultTextOption().textDirection(), Qt::RightToLeft);
    // The drawing area is never mirrored.
    QCOMPARE(f.find<QWidget>("funcimg1")->layoutDirection(), Qt::LeftToRight);
}

void TestFuncForm::titlePictureIsBuiltIn() {
    FormFixture f;
    f.create();
    const QImage& picture = f.find<toolkit::PictureView>("funcimg1")->picture();
    QCOMPARE(picture.size(), QSize(616, 492));
    // 16 colours, all of them the colour grid's.
    QList<QColor> grid;
    for (int i = 0; i < 16; ++i) grid << toolkit::ColorGrid::cellColor(i);
    // An image that is not indexed has an empty colour table, and the loop below would then pass
    // without checking a single colour. The lower bound rules that out.
    QVERIFY(picture.colorCount() > 0 && picture.colorCount() <= 16);
    for (const QRgb entry : picture.colorTable()) {
        QVERIFY2(grid.contains(QColor(entry)), qPrintable(QColor(entry).name()));
    }
    // A title plate, not an empty picture: several colours are used.
    QSet<QRgb> used;
    // Looks at every third pixel in both directions: 206 columns by 164 rows, or 33784 samples.
    // That is plenty to meet five colours and much quicker than reading the full picture. The set
    // counts repeated colours once.
    for (int y = 0; y < picture.height(); y += 3) {
        for (int x = 0; x < picture.width(); x += 3) used.insert(picture.pixel(x, y));
    }
    QVERIFY(used.size() >= 5);
    // Decoded directly, it is what Qt's reader makes of the file, resolution included.
    const QResource file(QStringLiteral(":/window/title_picture.bmp"));
    QVERIFY(!toolkit::decodeIndexedBmp(file.uncompressedData()).isNull());
    const QImage read(file.fileName());
    QCOMPARE(picture, read);
    // Comparing two QImage objects covers their pixels but not their resolution, so the dots per
    // metre are compared by themselves.
    QCOMPARE(picture.dotsPerMeterX(), read.dotsPerMeterX());
    QCOMPARE(picture.dotsPerMeterY(), read.dotsPerMeterY());
}

// The window image is made to the area's size only once the window is on the screen, not at
// each size the window takes on its way there. The area shows the same before and after: the
// title picture on the background.
void TestFuncForm::areaShowsTheTitleFromItsFirstPaint() {
    FormFixture f;
    TFuncForm& form = f.create();
    form.show();
    auto* area = f.find<toolkit::PictureView>("funcimg1");
    // Builds the expected look from the area's own background colour and picture. The picture goes
    // in unscaled at the top left, and what it does not cover stays background.
    const auto titleOnBackground = [&](QSize size) {
        QImage expected(size, QImage::Format_RGB32);
        expected.fill(area->palette().color(area->backgroundRole()));
        QPainter painter(&expected);
        painter.drawImage(0, 0, area->picture());
        return expected;
    };
    // grab() makes the widget paint itself at once. Both sides are brought to RGB32 so that a
    // difference in pixel format does not count as a difference in the picture.
    const QImage first = area->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Proves that the first grab was really taken in the early state. If the overlay already had
    // its final size, the two halves of this test would check the same thing.
    QVERIFY(area->overlay()->size() != area->size());
    QCOMPARE(first, titleOnBackground(area->size()));

    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The overlay gets its size from later event processing, so the macro keeps running the event
    // loop until the sizes agree or the time runs out.
    QTRY_COMPARE(area->overlay()->size(), area->size());
    QCOMPARE(area->grab().toImage().convertToFormat(QImage::Format_RGB32),
             titleOnBackground(area->size()));
    // The overlay must hold the title itself; the grab above would also look right if the area
    // merely painted the picture beneath it.
    QCOMPARE(area->overlay()->copy(area->picture().rect()),
             area->picture().convertToFormat(QImage::Format_RGB32));
}

// The lower strip is hidden on the about panel. Its buttons get their icons when it comes up:
// the style's for drawing and stopping, a red cross for returning; their sizes stay.
void TestFuncForm::stripButtonsGetTheirIconsWhenShown() {
    FormFixture f;
    f.createAndShow();
    const char* const names[] = {"DrawBtn", "StopDrawBtn", "FuncCloseBtn"};
    QList<QSize> sizes;
    // The size hints are taken before the icons arrive and compared again at the end, so the
    // names, the sizes and the last loop must keep the same order.
    for (const char* name : names) sizes << f.find<QPushButton>(name)->sizeHint();

    QTest::mouseClick(f.find<QPushButton>("OkBtn"), Qt::LeftButton);
    QVERIFY(f.find<QWidget>("funcPanelB")->isVisible());
    // QIcon has no comparison of its own, so the icons are rendered at a given size and compared
    // as images.
    const auto pixels = [](const QIcon& icon, int size) { return icon.pixmap(QSize(size, size)).toImage(); };
    QStyle* style = f.form->style();
    QCOMPARE(pixels(f.find<QPushButton>("DrawBtn")->icon(), 16),
             pixels(style->standardIcon(QStyle::SP_DialogYesButton), 16));
    QCOMPARE(pixels(f.find<QPushButton>("StopDrawBtn")->icon(), 16),
             pixels(style->standardIcon(QStyle::SP_BrowserStop), 16));
    // The two strokes of a cross meet in the middle, so pixel (9, 9) of an 18 by 18 rendering must
    // be nearly opaque and red. Limits are used in place of an exact colour to leave room for
    // smoothed edges.
    const QColor middle = pixels(f.find<QPushButton>("FuncCloseBtn")->icon(), 18).pixelColor(9, 9);
    QVERIFY2(middle.alpha() > 200 && middle.red() > 150 && middle.green() < 60, qPrintable(middle.name()));
    for (int i = 0; i < 3; ++i) QCOMPARE(f.find<QPushButton>(names[i])->sizeHint(), sizes[i]);
}

void TestFuncForm::drawingAreaFollowsResize() {
    FormFixture f;
    TFuncForm& form = f.createAndShow();
    QTest::mouseClick(f.find<QPushButton>("OkBtn"), Qt::LeftButton);
    // Plain copies of the numbers, since the frame changes while the window is resized.
    const int originX = form.frame().OriginX;
    const int originY = form.frame().OriginY;

    form.showNormal();
    form.resize(700, 520);
    QTRY_COMPARE(form.size(), QSize(700, 520));
    // The right-hand panel keeps its width of 185, so a window 700 wide leaves 515 for the drawing
    // area.
    QTRY_COMPARE(form.frame().AreaWidth, 700 - 185);
    // No curve has been asked for yet, so the resize shows the about panel again.
    auto* ok = f.find<QPushButton>("OkBtn");
    QTRY_VERIFY(ok->isVisible());
    QTest::mouseClick(ok, Qt::LeftButton);
    auto* picture = f.find<QWidget>("funcimg1");
    QTRY_COMPARE(form.frame().AreaWidth, picture->width());
    QCOMPARE(form.frame().AreaHeight, picture->height());
    // The central widget does not include the menu bar, so taking off the strips, 34 + 30 + 23 =
    // 87, leaves the height of the drawing area.
    QCOMPARE(form.frame().AreaHeight, form.centralWidget()->height() - 34 - 30 - 23);
    // A resize does not move the origin.
    QCOMPARE(form.frame().OriginX, originX);
    QCOMPARE(form.frame().OriginY, originY);
}

void TestFuncForm::formulaBoxesUseTheErrorDialog() {
    FormFixture f;
    TFuncForm& form = f.create();
    // "خطأ" is added by the engine; the message is in code page 1256.
    formula::ReportFormulaError(form.reporter(),
                                toolkit::toCodePage(QStringLiteral(" في الأقواس")));
    // The flag outlives the message box, so code that runs after the report can still tell that
    // the formula failed.
    QVERIFY(form.reporter().FormulaError);
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.messages[0].title, QStringLiteral("خطأ"));
    // There are two spaces after the colon: one comes with the prefix and the other is the leading
    // space of the message passed in.
    QCOMPARE(f.dialogs.messages[0].text, QStringLiteral("خطأ:  في الأقواس"));
    QCOMPARE(f.dialogs.messages[0].icon, toolkit::MessageIcon::Error);
    QCOMPARE(f.dialogs.messages[0].buttons, toolkit::MessageButtons::Ok);
}

// Restored from maximised, the window has its design size; at its smallest, no control of the
// strips or of the right-hand panel is cut.
void TestFuncForm::restoredAndSmallestSizes() {
    FormFixture f;
    TFuncForm& form = f.createAndShow();
    QVERIFY(form.isMaximized());
    // Without a window manager the offscreen platform does not restore a size of its own;
    // what the window asks for is its normal geometry.
    QCOMPARE(form.normalGeometry().size(), QSize(808, 606));
    // The window has to leave the maximised state before the resize below can act on its normal
    // size.
    form.showNormal();

    // Asks for less than the window allows. The checks that follow expect a size that has changed
    // from 808 by 606 but was stopped above 300 by 200 by the window's minimum.
    form.resize(300, 200);
    QTRY_VERIFY(form.size() != QSize(808, 606));
    QVERIFY(form.width() > 300 && form.height() > 200);
    QTest::mouseClick(f.find<QPushButton>("OkBtn"), Qt::LeftButton);
    QTRY_VERIFY(f.find<QWidget>("DelayTimer")->isVisible());
    for (const char* strip : {"funcPanelB", "funcPanelU"}) {
        auto* panel = f.find<QWidget>(strip);
        // Direct children only: a spin box has child widgets whose geometry counts from the box
        // and not from the strip, so comparing them with the strip's rectangle would mean nothing.
        for (QWidget* control : panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            // Controls that are put away, such as CountY while the units are equal, are not seen
            // and so cannot look cut.
            if (control->isHidden()) continue;
            QVERIFY2(panel->rect().contains(control->geometry()),
                     qPrintable(control->objectName()));
        }
    }
    auto* panel = f.find<QWidget>("PanelR");
    // SinBtn and sqrtbtn are the first and the last of the radio buttons, so the buttons between
    // them are covered as well.
    for (const char* button : {"SinBtn", "sqrtbtn", "FuncList1"}) {
        auto* control = f.find<QWidget>(button);
        // mapTo() gives the position in the panel's coordinates even if a control is nested more
        // deeply than one level.
        const QRect inPanel(control->mapTo(panel, QPoint(0, 0)), control->size());
        QVERIFY2(panel->rect().contains(inPanel), button);
    }
}

// The title bar shows the window's own title and nothing after it; boxes are titled "خطأ".
void TestFuncForm::titlesCarryNoLatinName() {
    FormFixture f;
    TFuncForm& form = f.createAndShow();
    // The handle exists only once the window has a native counterpart, hence the check before its
    // title is read. That title is the one handed to the platform, where an application name could
    // have been added to the widget's own title.
    QVERIFY(form.windowHandle());
    QCOMPARE(form.windowHandle()->title(), QStringLiteral("رسم دالة رياضي"));
    QTest::mouseClick(f.find<QPushButton>("OkBtn"), Qt::LeftButton);
    QTest::mouseClick(f.find<QPushButton>("DrawBtn"), Qt::LeftButton);
    // Drawing puts the formula in the title bar, with a space before its last character. The test
    // waits for it, since the title may change after the click has returned.
    QTRY_COMPARE(form.windowHandle()->title(), QStringLiteral("جـا(س) ـ"));
}

// Both ways of asking for the reset run through the same test and must end in the same frame.
void TestFuncForm::resetAxesPutsTheFrameBack_data() {
    QTest::addColumn<bool>("byKey");
    QTest::newRow("menu item") << false;
    QTest::newRow("Home on the drawing area") << true;
}

// After the unit and the origin were moved, "إعادة المحاور" brings the origin back to the
// middle of the drawing area and the units back to 40; only the frame moves.
void TestFuncForm::resetAxesPutsTheFrameBack() {
    QFETCH(bool, byKey);
    FormFixture f;
    TFuncForm& form = f.createAndShow();
    QTest::mouseClick(f.find<QPushButton>("OkBtn"), Qt::LeftButton);
    QTest::mouseClick(f.find<QPushButton>("DrawBtn"), Qt::LeftButton);
    auto* picture = f.find<toolkit::PictureView>("funcimg1");
    const plotting::GraphFrame start = form.frame();
    // The unit to 100 and the origin dragged to near the top left corner.
    f.find<toolkit::SpinBox>("Countx")->model().setValue(100);
    // The drag starts on the origin itself and ends at (3, 3), and the origin must end up where
    // the button is released.
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(start.OriginX, start.OriginY));
    QTest::mouseMove(picture, QPoint(3, 3));
    QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(form.frame().OriginX, 3);
    QCOMPARE(form.frame().UnitX, 100);
    // Taken before the reset, with the curve and the moved frame in it, as the base for the
    // expected picture. copy() gives it pixels of its own, and the frame on the next line is
    // copied for the same reason.
    const QImage curve = picture->picture().copy();
    plotting::GraphFrame moved = form.frame();

    if (byKey) {
        picture->setFocus();
        QTest::keyClick(picture, Qt::Key_Home);
    } else {
        f.find<QAction>("ResetAxesM")->trigger();
    }

    const plotting::GraphFrame& now = form.frame();
    QCOMPARE(now.OriginX, now.AreaWidth / 2);
    QCOMPARE(now.OriginY, now.AreaHeight / 2);
    QCOMPARE(now.UnitX, 40);
    QCOMPARE(now.UnitY, 40);
    // The box has to follow the frame; otherwise it would go on showing 100 while the axes use 40.
    QCOMPARE(f.find<toolkit::SpinBox>("Countx")->model().value(), 40);
    // The picture is what it was with the old frame taken off and the new one painted.
    QImage expected = curve.convertToFormat(QImage::Format_RGB32);
    QImage scratch = expected.copy();
    // A Surfaces object needs a window canvas as well as a picture canvas. The scratch image
    // serves as the window, and just the picture side is compared.
    toolkit::Canvas pictureCanvas(&expected), windowCanvas(&scratch);
    const plotting::Surfaces surfaces(windowCanvas, pictureCanvas);
    // The draw left the brush in the background colour, which fills the origin marker.
    surfaces.both([&](toolkit::Canvas& c) { c.setBrushColor(now.BackColor); });
    // Painting the old frame a second time takes it off again, after which the new one is painted.
    // The first call needs the frame as it was before the reset: with other numbers it would leave
    // the old lines standing and add further ones.
    plotting::DrawLines(moved, surfaces);
    plotting::DrawLines(now, surfaces);
    const QImage actual = picture->picture().convertToFormat(QImage::Format_RGB32);
    // The loops below run over the size of the actual picture and read the same points of the
    // expected one, so the sizes must agree first.
    QCOMPARE(actual.size(), expected.size());
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            // Compared point by point, so that a failure names the first differing position and
            // the format of the picture. QFAIL leaves the test at once, so one message is given
            // and not one per pixel.
            if (actual.pixel(x, y) != expected.pixel(x, y)) {
                QFAIL(qPrintable(QStringLiteral("first difference at (%1, %2), format %3")
                                     .arg(x).arg(y).arg(int(picture->picture().format()))));
            }
        }
    }
}

// Supplies main() with a QApplication and runs the slots of the class. The .moc file after it is
// needed because a class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestFuncForm)
#include "tst_funcform.moc"
