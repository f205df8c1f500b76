// SPDX-License-Identifier: GPL-3.0-or-later

// The choice of arithmetic in the window: the menu item and the user's settings that remember
// it, a curve worked out in the standard arithmetic, and the note line under the drawing area
// after a trace met points where the formula has no value.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>

#include "drawing_fixture.h"

using formula::Arithmetic;

Q_DECLARE_METATYPE(formula::Arithmetic)

namespace {

// A text of bytes, nulls included.
template <std::size_t N>
QByteArray bytes(const char (&text)[N]) {
    return QByteArray(text, N - 1);
}

const QString kDivisionNote = QStringLiteral("قسمة على الصفر عند بعض قيم س");
const QString kUndefinedNote = QStringLiteral("الدالة غير معرّفة عند بعض قيم س");

QAction* legacyItem(const FormFixture& f) {
    return f.find<QAction>("LegacyArithmeticM");
}

QLabel* noteLine(const FormFixture& f) {
    return f.find<QLabel>("TraceNoteLabel");
}

void drawFormula(const FormFixture& f, const QString& typed) {
    drawing::typeFormula(f, typed);
    drawing::pressDraw(f);
}

// The pixel row of the value y on the frame.
int rowOf(const plotting::GraphFrame& frame, double y) {
    return frame.OriginY - qRound(y * frame.UnitY);
}

// Whether a column shows the yellow curve within two rows of `row`. Its smooth line is
// shared between the rows it crosses, each blended with the blue background: what it covers
// of them, told by how much blue it takes away, adds up to most of a pixel. The grey grid and
// axes take away far less.
bool curveNear(const QImage& image, int column, int row) {
    double covered = 0;
    for (int y = row - 2; y <= row + 2; ++y) {
        if (y < 0 || y >= image.height()) continue;
        covered += 1.0 - image.pixelColor(column, y).blue() / 255.0;
    }
    return covered > 0.7;
}

}  // namespace

class TestArithmeticWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setUpApplicationForTests(); }
    void standardParabola();
    void undefinedPoints_data();
    void undefinedPoints();
    void noteClearedByTheNextDraw_data();
    void noteClearedByTheNextDraw();
    void storedChoice_data();
    void storedChoice();
    void menuItemChoosesAndRemembers();
};

// 1-س^2 in the standard arithmetic is the downward parabola: its vertex one unit above the
// origin, its arms below the x axis beyond ±1. The first version's arithmetic reads it as
// 1+س^2, whose arms go up; those points stay empty.
void TestArithmeticWindow::standardParabola() {
    FormFixture f(Arithmetic::Standard);
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    // The marks of the special points would cover the vertex and the roots.
    f.find<QAction>("SpecialPointsM")->trigger();
    drawFormula(f, QStringLiteral("1-س^2"));
    QVERIFY2(f.dialogs.messages.isEmpty(), qPrintable(drawing::messageTexts(f).join(u'|')));

    const plotting::GraphFrame& frame = f.form->frame();
    const QImage shown = drawing::windowCanvas(f).copy();
    for (const double x : {-1.5, -0.25, 0.0, 0.25, 1.5}) {
        const int column = frame.OriginX + qRound(x * frame.UnitX);
        const int row = rowOf(frame, 1 - x * x);
        QVERIFY(column >= 0 && column < frame.AreaWidth);
        QVERIFY(row >= 0 && row < frame.AreaHeight);
        QVERIFY2(curveNear(shown, column, row),
                 qPrintable(QStringLiteral("no curve at x = %1").arg(x)));
        if (x == 0.0) continue;  // the vertex, where both readings meet
        QVERIFY2(!curveNear(shown, column, rowOf(frame, 1 + x * x)),
                 qPrintable(QStringLiteral("an upward arm at x = %1").arg(x)));
    }
    QVERIFY(rowOf(frame, 1.0) < frame.OriginY && rowOf(frame, 1 - 1.5 * 1.5) > frame.OriginY);
    QVERIFY(noteLine(f)->isHidden());
}

void TestArithmeticWindow::undefinedPoints_data() {
    QTest::addColumn<Arithmetic>("arithmetic");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("note");
    QTest::newRow("standard, a zero divisor: a note, no box")
        << Arithmetic::Standard << QStringLiteral("1\\س") << QStringList() << kDivisionNote;
    QTest::newRow("standard, logarithms of x <= 0: a note, no box")
        << Arithmetic::Standard << QStringLiteral("لـغ(س)") << QStringList() << kUndefinedNote;
    QTest::newRow("standard, no value anywhere in the view: the note says so")
        << Arithmetic::Standard << QStringLiteral("جذر(-1-س^2)") << QStringList()
        << QStringLiteral("غير معرّفة في كل المجال الظاهر");
    QTest::newRow("first version, no value anywhere: no box, no note")
        << Arithmetic::Legacy << QStringLiteral("جذر(-1-س^2)") << QStringList() << QString();
    QTest::newRow("first version, a zero divisor: its box, no note")
        << Arithmetic::Legacy << QStringLiteral("1\\س")
        << QStringList{QStringLiteral("خطأ: قسمة على الصفر")} << QString();
}

// After the trace, the window tells in a line under the drawing area, not in a box, that the
// curve has gaps; the first version's arithmetic keeps its box instead.
void TestArithmeticWindow::undefinedPoints() {
    QFETCH(Arithmetic, arithmetic);
    QFETCH(QString, typed);
    QFETCH(QStringList, boxes);
    QFETCH(QString, note);

    FormFixture f(arithmetic);
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    drawFormula(f, typed);

    QCOMPARE(drawing::messageTexts(f), boxes);
    QLabel* line = noteLine(f);
    QCOMPARE(line->isVisible(), !note.isEmpty());
    QCOMPARE(line->text(), note);
    if (note.isEmpty()) return;
    // A line of the strip under the drawing area, left of its buttons, wide enough for the
    // whole note, reading from the right as the rest of the window.
    QCOMPARE(line->parentWidget(), f.find<QWidget>("funcPanelB"));
    QVERIFY(line->geometry().right() < f.find<QWidget>("FuncCloseBtn")->geometry().left());
    QVERIFY(line->geometry().left() >= 0);
    QVERIFY2(
        line->width() >= line->sizeHint().width(),
        qPrintable(QStringLiteral("%1 < %2").arg(line->width()).arg(line->sizeHint().width())));
    QCOMPARE(line->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(line->font(), f.find<QWidget>("xlabel")->font());
}

void TestArithmeticWindow::noteClearedByTheNextDraw_data() {
    QTest::addColumn<QString>("next");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("a curve with a value everywhere") << QStringLiteral("س") << QStringList();
    QTest::newRow("a refused formula")
        << QStringLiteral("س+") << QStringList{QStringLiteral("خطأ: لا يوجد عدد بعد العملية")};
}

void TestArithmeticWindow::noteClearedByTheNextDraw() {
    QFETCH(QString, next);
    QFETCH(QStringList, boxes);
    FormFixture f(Arithmetic::Standard);
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    drawFormula(f, QStringLiteral("1\\س"));
    QCOMPARE(noteLine(f)->text(), kDivisionNote);
    QVERIFY(noteLine(f)->isVisible());

    drawFormula(f, next);
    QCOMPARE(drawing::messageTexts(f), boxes);
    QVERIFY(noteLine(f)->isHidden());
    QVERIFY(noteLine(f)->text().isEmpty());
}

void TestArithmeticWindow::storedChoice_data() {
    QTest::addColumn<QByteArray>("file");  // null: no settings file at all
    QTest::addColumn<Arithmetic>("arithmetic");
    QTest::newRow("no settings yet") << QByteArray() << Arithmetic::Standard;
    QTest::newRow("standard") << QByteArray("[General]\narithmetic=standard\n")
                              << Arithmetic::Standard;
    QTest::newRow("legacy") << QByteArray("[General]\narithmetic=legacy\n") << Arithmetic::Legacy;
    QTest::newRow("an unknown word")
        << QByteArray("[General]\narithmetic=legacy2\n") << Arithmetic::Standard;
    QTest::newRow("a list") << QByteArray("[General]\narithmetic=legacy, legacy\n")
                            << Arithmetic::Standard;
    QTest::newRow("no value") << QByteArray("[General]\narithmetic=\n") << Arithmetic::Standard;
    QTest::newRow("binary garbage")
        << bytes("\x00\xff\xfe[[arith\x01metic=legacy") << Arithmetic::Standard;
}

// The window starts with the arithmetic the user's settings hold; anything but the word for
// the first version's arithmetic starts the standard one.
void TestArithmeticWindow::storedChoice() {
    QFETCH(QByteArray, file);
    QFETCH(Arithmetic, arithmetic);
    FormFixture f;
    const QString path = QSettings().fileName();
    QVERIFY(QFile::remove(path));
    if (!file.isNull()) {
        QFile settings(path);
        QVERIFY(settings.open(QIODevice::WriteOnly));
        QCOMPARE(settings.write(file), file.size());
    }

    f.create();
    QCOMPARE(f.form->options().arithmetic, arithmetic);
    QVERIFY(legacyItem(f)->isCheckable());
    QCOMPARE(legacyItem(f)->isChecked(), arithmetic == Arithmetic::Legacy);
    QVERIFY(f.dialogs.messages.isEmpty());
}

// The menu item switches the arithmetic for the next draw, redraws nothing itself, and is
// remembered by the next window.
void TestArithmeticWindow::menuItemChoosesAndRemembers() {
    FormFixture f(Arithmetic::Standard);
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    QVERIFY(!legacyItem(f)->isChecked());
    drawFormula(f, QStringLiteral("1-س^2"));
    const QImage before = drawing::windowCanvas(f).copy();

    legacyItem(f)->trigger();
    QVERIFY(legacyItem(f)->isChecked());
    QCOMPARE(f.form->options().arithmetic, Arithmetic::Legacy);
    QCOMPARE(QSettings().value(QStringLiteral("arithmetic")).toString(), QStringLiteral("legacy"));
    QCOMPARE(drawing::windowCanvas(f), before);
    // The next draw works with it: the first version's box for a zero divisor.
    drawFormula(f, QStringLiteral("1\\س"));
    QCOMPARE(drawing::messageTexts(f), QStringList{QStringLiteral("خطأ: قسمة على الصفر")});

    f.form.reset();
    f.create();
    QVERIFY(legacyItem(f)->isChecked());
    QCOMPARE(f.form->options().arithmetic, Arithmetic::Legacy);

    legacyItem(f)->trigger();
    QVERIFY(!legacyItem(f)->isChecked());
    QCOMPARE(f.form->options().arithmetic, Arithmetic::Standard);
    f.form.reset();
    f.create();
    QVERIFY(!legacyItem(f)->isChecked());
    QCOMPARE(f.form->options().arithmetic, Arithmetic::Standard);
}

QTEST_MAIN(TestArithmeticWindow)
#include "tst_arithmetic_window.moc"
