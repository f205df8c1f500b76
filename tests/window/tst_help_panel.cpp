// SPDX-License-Identifier: GPL-3.0-or-later

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <cstdlib>

#include "form_fixture.h"

using window::TFuncForm;

namespace {

// Lines 6 to 59 of the help text, as they must read; the spaces at the start and end of
// some lines belong to them.
struct HelpLine {
    int number;
    const char* text;
};
const HelpLine kLines[] = {
    {6, "يمكن من خلال هذا البرنامج رسم الدوال الرياضية بعد كتابتها باللغة العربية "},
    {7, "وطباعتها وتخزينها بملف BMP لاستخدامها في محرر نصوص أو برنامج رسم آخر"},
    {8, "ويمكن رسم مجموعة من الدوال فوق بعض لابداع رسوم ونقوش جميلة."},
    {9, "وفي البرنامج إمكانية ترجمة الصيغة أي إيجاد الأخطاء فيها من ناحية الأقواس أو "},
    {10, "كتابة رموز غريبة وارسال رسالات خطأ للمستخدم."},
    {11, "ويمكن تغيير الألوان ومكان المحاور ووحدة القياس بالفأرة."},
    {12, ""},
    {13, "بعض القواعد الموضوعة من قبل البرنامج:"},
    {14, "ي(س) أو يـ(س) تعني العدد النيبري (المساوي تقريباً 2.7) مرفوعاً للأس س."},
    {15, "|||(س) تعني القيمة المطلقة لـ س."},
    {16, "ظاع(س)  تعني الدالة العكسية للدالة ظا(س)."},
    {17, "س^3 تعني س مرفوعة للأس 3."},
    {18, "* تعني الضرب"},
    {19, "\\ تعني القسمة"},
    {20, ""},
    {21, "يجب مراعاة استخدام الأقواس بعد أي دالة شهيرة،"},
    {22, "ومراعاة أولوية التنفيذ كما في اللغات البرمجية "},
    {23, "بحيث تعالج الصيغ وفق الترتيب التالي:"},
    {24, "    1- فك الأقواس الخارجي فالداخلي."},
    {25, "    2- إيجاد قيم الدوال الشهيرة."},
    {26, "    3- الرفع لأس."},
    {27, "    4- الضرب والقسمة "},
    {28, "    5- الجمع والطرح."},
    {29, "وللبرنامج طريقتان في حساب الصيغ:"},
    {30, "  * الحساب العادي (المعتمد): حسب أولوية الرياضيات المعروفة،"},
    {31, "    وعند تساوي عمليتين في الدرجة تحسب التي تُكتب أولاً (8\\4\\2 تساوي 1)،"},
    {32, "    إلا الرفع لأس فالتي تُكتب آخراً أولاً (2^3^2 تساوي 512)،"},
    {33, "    والإشارة قبل القوة تشملها كلها (-2^2 تساوي -4)، والقيم بدقة الحاسوب الكاملة."},
    {34, "    وحيث لا تكون الدالة معرّفة (قسمة على الصفر، لغ(س) عند س <= 0،"},
    {35, "    جذر(س) عند س < 0) يترك الخط فراغاً، ويظهر تحت الرسم سطر ينبه إلى ذلك."},
    {36, "  * الحساب القديم (كما في النسخة الأولى)، يُختار من قائمة (خيارات)"},
    {37, "    لرسم الصور القديمة كما هي: تفك الأقواس أولاً، ثم ^ ثم * ثم \\ ثم - ثم +"},
    {38, "    كل منها من آخر الصيغة إلى أولها، وتكتب كل قيمة بمنزلتين عشريتين،"},
    {39, "    فتكون 1+2*(3+1) تساوي 12، والقسمة على الصفر تظهر رسالة خطأ وتعطي 300."},
    {40, ""},
    {41, "أمثلة:"},
    {42, "2^3+1    تساوي 9  (حسب الأس أولاً)."},
    {43, "2^(3+1)  تساوي 16 ( فك القوس أولاً)."},
    {44, "جتا س    عبارة خاطئة والصحيح هو استخدام الأقواس بالشكل جتا(س)."},
    {45, ""},
    {46, "ملاحظة:!!!"},
    {47, "  *  يمكن باستخدام الفأرة تغيير المركز  (نقطة تقاطع المحورين)"},
    {48, "  *  كما يمكن تغيي طول الوحدة وذلك بالوقوف على نهاية الوحدة الخط الصغير "},
    {49, "    الأفقي أو الرأسي فيظهر سهم الفأرة بشكل سهم مزدوج وعنها يمكن أن نسحب"},
    {50, "    الفأرة(بالضغط المستمر)لتغيير طول وحدة الرسم."},
    {51, "  * وضع إشارة عند(صحيح) تؤدي إلى رسم الجزء الصحيح من الدالة."},
    {52, "  * وضع إشارة عند(مسح ) تؤدي إلى مسح الشاشة عند بداية رسم الدالة"},
    {53, "    وعدم وجود الإشارة يؤدي إلى رسم الدوال فوق بعض."},
    {54, "  * وضع إشارة عند(نظير) تؤدي إلى رسم التابع ونظيره."},
    {55, "  * وضع إشارة عند(نظامية) يؤدي إلى جعل طول وحدة س تساوي طول وحدة ع"},
    {56, "    وعند تغيير طول وحدة تتغير الوحدة الأخرى معها،"},
    {57, "    وعدم وجود إشارة يؤدي إلى تغيير كل وحدة بشكل مستقل عن الأخرى."},
    {58, "  * السرعة : تحدد سرعة رسم الدالة."},
    {59, ""},
};

QAction* helpCommand(const TFuncForm& form) {
    return form.findChild<QAction*>(QStringLiteral("HelpM"));
}

// A left click on the help command, where it stands on the menu bar.
void clickHelpCommand(TFuncForm& form) {
    QMenuBar* bar = form.menuBar();
    const QRect place = bar->actionGeometry(helpCommand(form));
    QVERIFY(place.isValid());
    QTest::mouseClick(bar, Qt::LeftButton, {}, place.center());
}

// The window past its about panel.
TFuncForm& workingWindow(FormFixture& f) {
    TFuncForm& form = f.createAndShow();
    QTest::mouseClick(f.find<QPushButton>("OkBtn"), Qt::LeftButton);
    return form;
}

}  // namespace

class TestHelpPanel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setUpApplicationForTests(); }
    void commandShowsAndHides();
    void independentOfTheAboutPanel();
    void lines_data();
    void lines();
    void dedication();
    void font();
    void blueRightAlignedText();
    void wrapsAndScrolls();
    void ordinaryTextBox();
};

void TestHelpPanel::commandShowsAndHides() {
    FormFixture f;
    TFuncForm& form = workingWindow(f);
    auto* help = f.find<QTextEdit>("ArText");
    QAction* command = helpCommand(form);
    QVERIFY(!help->isVisible());
    QVERIFY(!form.helpShown());
    QCOMPARE(command->text(), QStringLiteral("إظهار المساعدة"));

    clickHelpCommand(form);
    QVERIFY(help->isVisible());
    QVERIFY(form.helpShown());
    QCOMPARE(command->text(), QStringLiteral("إخفاء المساعدة"));
    // Over the picture, in the whole drawing area.
    auto* picture = f.find<QWidget>("funcimg1");
    QCOMPARE(help->geometry(), picture->geometry());
    QVERIFY(help->geometry().width() > 400 && help->geometry().height() > 300);
    QVERIFY(help->childAt(help->rect().center()) != nullptr);

    clickHelpCommand(form);
    QVERIFY(!help->isVisible());
    QVERIFY(!form.helpShown());
    QCOMPARE(command->text(), QStringLiteral("إظهار المساعدة"));
    // The panels of the working window stay as they were.
    QVERIFY(f.find<QWidget>("PanelR")->isVisible());
    QVERIFY(!f.find<QWidget>("OkBtn")->isVisible());
}

// The about command and the OK button leave the help panel as it is, and the help command
// leaves the about panel as it is.
void TestHelpPanel::independentOfTheAboutPanel() {
    FormFixture f;
    TFuncForm& form = workingWindow(f);
    auto* help = f.find<QTextEdit>("ArText");
    auto* panel = f.find<QWidget>("PanelR");
    auto* ok = f.find<QPushButton>("OkBtn");
    clickHelpCommand(form);
    QVERIFY(help->isVisible());

    form.findChild<QAction*>(QStringLiteral("HolFuncM"))->trigger();
    QVERIFY(!panel->isVisible());
    QVERIFY(ok->isVisible());
    QVERIFY(help->isVisible());
    QCOMPARE(helpCommand(form)->text(), QStringLiteral("إخفاء المساعدة"));
    // The drawing area is larger without the panels, and the help panel still fills it.
    QCOMPARE(help->geometry(), f.find<QWidget>("funcimg1")->geometry());
    // The OK button stays on top of the help text.
    QCOMPARE(f.form->centralWidget()->childAt(ok->geometry().center()), ok);

    clickHelpCommand(form);
    QVERIFY(!help->isVisible());
    QVERIFY(!panel->isVisible());
    QVERIFY(ok->isVisible());
    clickHelpCommand(form);
    QVERIFY(help->isVisible());

    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(panel->isVisible());
    QVERIFY(help->isVisible());
    QCOMPARE(help->geometry(), f.find<QWidget>("funcimg1")->geometry());
}

void TestHelpPanel::lines_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    for (const HelpLine& line : kLines) {
        QTest::addRow("line %d", line.number) << line.number << QString::fromUtf8(line.text);
    }
}

void TestHelpPanel::lines() {
    QFETCH(int, number);
    QFETCH(QString, text);
    FormFixture f;
    f.create();
    auto* help = f.find<QTextEdit>("ArText");
    QCOMPARE(help->document()->blockCount(), 59);
    const QStringList lines = toolkit::logicalFormula(help->toPlainText()).split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 59);
    QCOMPARE(lines[number - 1], text);
}

// Lines 1 to 5: the copy presented to the computer-guidance office by the computer teacher
// of a secondary school, in the school year 1999 / 2000.
void TestHelpPanel::dedication() {
    FormFixture f;
    f.create();
    const QStringList lines =
        toolkit::logicalFormula(f.find<QTextEdit>("ArText")->toPlainText()).split(QLatin1Char('\n')).mid(0, 5);
    QCOMPARE(lines.size(), 5);
    for (const QString& line : lines) QVERIFY(!line.trimmed().isEmpty());
    const QString dedication = lines.join(QLatin1Char(' '));
    for (const char* part : {"مكتب توجيه الحاسوب", "مدرس الحاسوب", "الثانوية", "1999", "2000"}) {
        QVERIFY2(dedication.contains(QString::fromUtf8(part)), part);
    }
}

void TestHelpPanel::font() {
    FormFixture f;
    f.create();
    auto* help = f.find<QTextEdit>("ArText");
    const QFontInfo used(help->font());
    // Traditional Arabic where it is installed; Amiri stands in for it here.
    QVERIFY2(used.family() == QLatin1String("Amiri") ||
                 used.family() == QLatin1String("Traditional Arabic"),
             qPrintable(used.family()));
    QCOMPARE(used.pixelSize(), 19);
    QVERIFY(!used.bold());
    QVERIFY(!used.italic());
}

// The text is drawn in blue, and each line ends at the panel's right-hand edge.
void TestHelpPanel::blueRightAlignedText() {
    FormFixture f;
    TFuncForm& form = workingWindow(f);
    auto* help = f.find<QTextEdit>("ArText");
    clickHelpCommand(form);
    QTextDocument* document = help->document();

    // Every pixel of the viewport is the background, pure blue, or a blend of the two.
    const QImage shot = help->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor base = help->palette().color(QPalette::Base);
    int blue = 0;
    int blended = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor pixel = shot.pixelColor(x, y);
            if (pixel == base) continue;
            const double share = 1.0 - double(pixel.red()) / base.red();  // how much blue
            const auto expected = [&](int from, int to) { return from + share * (to - from); };
            QVERIFY2(std::abs(pixel.green() - expected(base.green(), 0)) <= 12 &&
                         std::abs(pixel.blue() - expected(base.blue(), 255)) <= 12,
                     qPrintable(QStringLiteral("%1 at %2, %3").arg(pixel.name()).arg(x).arg(y)));
            if (pixel.red() < 40 && pixel.green() < 40 && pixel.blue() > 215) ++blue;
            ++blended;
        }
    }
    QVERIFY2(blue > 100, qPrintable(QString::number(blue)));
    QVERIFY(blended > blue);

    // Short lines, long lines and lines with leading spaces all end at the right margin.
    const qreal right = document->textWidth() - document->documentMargin();
    for (int number : {6, 18, 19, 24, 31, 42, 46, 58}) {
        const QTextBlock block = document->findBlockByNumber(number - 1);
        const QTextLayout* layout = block.layout();
        QVERIFY(layout && layout->lineCount() >= 1);
        const QTextLine first = layout->lineAt(0);
        const qreal end = layout->position().x() + first.x() + first.width();
        QVERIFY2(std::abs(end - right) <= 1, qPrintable(QString::number(number)));
        // and the ink of a short line sits at the right, with blank space on its left
        if (layout->lineCount() == 1 && first.naturalTextWidth() < right / 2) {
            const qreal start = layout->position().x() + first.naturalTextRect().left();
            QVERIFY2(start > right / 2, qPrintable(QString::number(number)));
        }
    }
}

void TestHelpPanel::wrapsAndScrolls() {
    FormFixture f;
    TFuncForm& form = workingWindow(f);
    form.showNormal();
    // About the smallest the window can be.
    form.resize(640, 480);
    QTRY_COMPARE(form.size(), QSize(640, 480));
    // Before the first curve a resize brings the about panel back; it is closed again.
    auto* ok = f.find<QPushButton>("OkBtn");
    QTRY_VERIFY(ok->isVisible());
    QTest::mouseClick(ok, Qt::LeftButton);
    clickHelpCommand(form);
    auto* help = f.find<QTextEdit>("ArText");
    QTRY_COMPARE(help->geometry(), f.find<QWidget>("funcimg1")->geometry());

    // A narrow panel: long lines go on below, and nothing runs off to the side.
    const QTextBlock longest = help->document()->findBlockByNumber(44 - 1);
    QVERIFY(longest.layout()->lineCount() >= 2);
    QCOMPARE(help->horizontalScrollBar()->maximum(), 0);
    // Fifty-nine lines are taller than the panel: the vertical scroll bar is there and works.
    QScrollBar* scroll = help->verticalScrollBar();
    QVERIFY(scroll->isVisible());
    QVERIFY(scroll->maximum() > 0);
    const int firstShown = help->cursorForPosition(QPoint(5, 5)).blockNumber();
    scroll->setValue(scroll->maximum());
    QVERIFY(help->cursorForPosition(QPoint(5, 5)).blockNumber() > firstShown + 10);
}

// An ordinary text box: the user can type into it.
void TestHelpPanel::ordinaryTextBox() {
    FormFixture f;
    TFuncForm& form = workingWindow(f);
    clickHelpCommand(form);
    auto* help = f.find<QTextEdit>("ArText");
    QVERIFY(!help->isReadOnly());
    QTest::mouseClick(help->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(help->hasFocus());
    help->moveCursor(QTextCursor::Start);
    // QTest's key helpers take Latin letters only: Arabic letters come as key events that
    // carry their text, as a keyboard layout sends them.
    for (const QChar letter : QStringLiteral("مرحبا ")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(help, &press);
    }
    QVERIFY(help->toPlainText().startsWith(QStringLiteral("مرحبا ")));
    QCOMPARE(help->document()->blockCount(), 59);
}

QTEST_MAIN(TestHelpPanel)
#include "tst_help_panel.moc"
