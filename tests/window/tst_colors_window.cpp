// SPDX-License-Identifier: GPL-3.0-or-later

// Choosing the curve and background colours in the window's colour grid: the left button
// picks the curve colour, any other the background colour, the indicator at the top left
// of both surfaces shows the choice at once, and the next draw command fixes it.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QList>
#include <QSignalSpy>

#include "drawing_fixture.h"
#include "toolkit/color_grid.h"

using drawing::Reference;
using toolkit::ColorGrid;
using window::TFuncForm;

namespace {

ColorGrid* grid(const FormFixture& f) {
    return f.find<ColorGrid>("funcColorBtn");
}

void openGrid(const FormFixture& f) {
    f.find<QAction>("ColorM")->trigger();
}

QPoint cellCentre(int index) {
    return ColorGrid::cellRect(index).center();
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QByteArrayLiteral("<missing>");
    return file.readAll();
}

}  // namespace

class TestColorsWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setUpApplicationForTests(); }
    void colourCommandShowsTheGrid();
    void press_data();
    void press();
    void indicatorShape();
    void dragAcrossCells();
    void drawFixesTheColours();
    void colourCommandBoundsTheIndices();
};

// Nothing is painted and no colour changes until a cell is picked.
void TestColorsWindow::colourCommandShowsTheGrid() {
    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    TFuncForm& form = *f.form;
    Reference unchanged(f);

    openGrid(f);

    QVERIFY(grid(f)->isVisible());
    auto* hint = f.find<QLabel>("colorst");
    QVERIFY(hint->isVisible());
    QCOMPARE(hint->text(),
             QStringLiteral("استخدم مفتاح الفأرة الأيسر لتغيير لون خط الرسم والأيمن لتغيير لون "
                            "الخلفية . وفي النهاية أنقر (رسم) لتثبيت الألوان         لاحظ "
                            "المستطيل أعلى يسار الشاشة."));
    // In its place, its whole caption shown.
    QCOMPARE(hint->pos(), QPoint(26, 253));
    QCOMPARE(hint->width(), 272);
    QVERIFY(hint->height() >= 52);
    QVERIFY(hint->height() >= hint->heightForWidth(272));
    QCOMPARE(grid(f)->ForegroundIndex(), 11);
    QCOMPARE(grid(f)->BackgroundIndex(), 10);
    QCOMPARE(form.frame().LineColor, QColor(255, 255, 0));
    QCOMPARE(form.frame().BackColor, QColor(0, 0, 255));
    COMPARE_SURFACES(f, unchanged);
    // The command on an open grid changes nothing either.
    openGrid(f);
    QVERIFY(grid(f)->isVisible());
    COMPARE_SURFACES(f, unchanged);
}

void TestColorsWindow::press_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("cell");
    QTest::addColumn<int>("foreground");
    QTest::addColumn<int>("background");
    QTest::addColumn<QColor>("line");
    QTest::addColumn<QColor>("back");
    QTest::addColumn<bool>("painted");

    // With no settings file the grid marks yellow (11) and lime (10), while the colours in
    // force are yellow and blue until a cell is picked.
    QTest::newRow("left on red: red on lime")
        << Qt::LeftButton << 9 << 9 << 10 << QColor(255, 0, 0) << QColor(0, 255, 0) << true;
    QTest::newRow("right on black: the foreground cell's colour on black")
        << Qt::RightButton << 0 << 11 << 0 << QColor(255, 255, 0) << QColor(0, 0, 0) << true;
    QTest::newRow("middle on teal: the background")
        << Qt::MiddleButton << 6 << 11 << 6 << QColor(255, 255, 0) << QColor(0, 128, 128) << true;
    QTest::newRow("left on the foreground cell: nothing changes")
        << Qt::LeftButton << 11 << 11 << 10 << QColor(255, 255, 0) << QColor(0, 0, 255) << false;
    QTest::newRow("right on the background cell: nothing changes")
        << Qt::RightButton << 10 << 11 << 10 << QColor(255, 255, 0) << QColor(0, 0, 255) << false;
}

void TestColorsWindow::press() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, cell);
    QFETCH(int, foreground);
    QFETCH(int, background);
    QFETCH(QColor, line);
    QFETCH(QColor, back);
    QFETCH(bool, painted);

    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    TFuncForm& form = *f.form;
    openGrid(f);
    Reference expected(f);
    QSignalSpy changes(grid(f), &ColorGrid::changed);

    QTest::mouseClick(grid(f), button, {}, cellCentre(cell));

    QCOMPARE(changes.size(), painted ? 1 : 0);
    QCOMPARE(grid(f)->ForegroundIndex(), foreground);
    QCOMPARE(grid(f)->BackgroundIndex(), background);
    QCOMPARE(form.frame().LineColor, line);
    QCOMPARE(form.frame().BackColor, back);
    if (painted) expected.indicator(line, back);
    COMPARE_SURFACES(f, expected);
    QVERIFY(grid(f)->isVisible());
    QVERIFY(f.dialogs.messages.isEmpty());
}

// The indicator seen without the plotting layer: a 100 x 100 square of the background
// colour at the top left of both surfaces, with the upper half of a circle in the curve
// colour on it.
void TestColorsWindow::indicatorShape() {
    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    openGrid(f);
    QTest::mouseClick(grid(f), Qt::LeftButton, {}, cellCentre(9));

    for (const QImage* surface : {&drawing::windowCanvas(f), &drawing::pictureCanvas(f)}) {
        const QRect square(0, 0, 100, 100);
        const int red = drawing::countColour(*surface, square, drawing::kRed);
        const int lime = drawing::countColour(*surface, square, drawing::kLime);
        QCOMPARE(red + lime, 100 * 100);
        // The arc and the diameter, nothing of the lower half.
        QVERIFY(red > 150 && red < 400);
        QCOMPARE(drawing::countColour(*surface, QRect(0, 52, 100, 48), drawing::kRed), 0);
        QVERIFY(drawing::countColour(*surface, QRect(45, 0, 10, 4), drawing::kRed) > 0);
        QVERIFY(drawing::countColour(*surface, QRect(0, 45, 4, 8), drawing::kRed) > 0);
        QVERIFY(drawing::countColour(*surface, QRect(96, 45, 4, 8), drawing::kRed) > 0);
        // The inside of the half disc is the background colour.
        QCOMPARE(drawing::countColour(*surface, QRect(30, 25, 40, 20), drawing::kLime), 40 * 20);
    }
}

// A left press on one cell and a drag across three more: the curve colour is set four
// times, the indicator repainted each time.
void TestColorsWindow::dragAcrossCells() {
    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    TFuncForm& form = *f.form;
    openGrid(f);
    Reference expected(f);
    QList<QColor> lines;
    QList<bool> arcInLineColour;
    connect(grid(f), &ColorGrid::changed, this, [&] {
        lines << form.frame().LineColor;
        arcInLineColour << (drawing::countColour(drawing::windowCanvas(f), QRect(45, 0, 10, 4),
                                                 form.frame().LineColor.rgb()) > 0);
    });

    QTest::mousePress(grid(f), Qt::LeftButton, {}, cellCentre(4));
    for (const int cell : {5, 6, 7}) QTest::mouseMove(grid(f), cellCentre(cell));
    // Beyond the grid's right edge: the nearest cell, the one already chosen.
    QTest::mouseMove(grid(f), cellCentre(7) + QPoint(200, 0));
    QTest::mouseRelease(grid(f), Qt::LeftButton, {}, cellCentre(7) + QPoint(200, 0));

    const QList<QColor> cells{ColorGrid::cellColor(4), ColorGrid::cellColor(5),
                              ColorGrid::cellColor(6), ColorGrid::cellColor(7)};
    QCOMPARE(lines, cells);
    // The top of the arc, in each colour in turn.
    QCOMPARE(arcInLineColour, QList<bool>(4, true));
    QCOMPARE(grid(f)->ForegroundIndex(), 7);
    QCOMPARE(form.frame().BackColor, QColor(0, 255, 0));
    for (const QColor& line : cells) expected.indicator(line, QColor(0, 255, 0));
    COMPARE_SURFACES(f, expected);
}

// The next draw command clears with the new background, even with "مسح" not ticked, traces
// in the new curve colour and closes the grid; the one after follows "مسح" again. The
// settings file keeps the picked cells.
void TestColorsWindow::drawFixesTheColours() {
    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    TFuncForm& form = *f.form;
    QTest::mouseClick(f.find<QCheckBox>("IsClearBtn"), Qt::LeftButton);
    QVERIFY(!form.options().ClearBeforeDraw);
    Reference expected(f);
    openGrid(f);
    QTest::mouseClick(grid(f), Qt::LeftButton, {}, cellCentre(9));
    QTest::mouseClick(grid(f), Qt::RightButton, {}, cellCentre(0));
    expected.indicator(QColor(255, 0, 0), QColor(0, 255, 0));
    expected.indicator(QColor(255, 0, 0), QColor(0, 0, 0));
    COMPARE_SURFACES(f, expected);

    drawing::pressDraw(f);

    QVERIFY(grid(f)->isHidden());
    QVERIFY(f.find<QWidget>("colorst")->isHidden());
    QVERIFY(!form.options().ClearBeforeDraw);
    const plotting::GraphFrame& frame = form.frame();
    QCOMPARE(frame.LineColor, QColor(255, 0, 0));
    QCOMPARE(frame.BackColor, QColor(0, 0, 0));
    expected.clear(frame);
    expected.trace(frame, "جـا(س)");
    COMPARE_SURFACES(f, expected);
    const QImage& canvas = drawing::windowCanvas(f);
    QCOMPARE(canvas.pixel(2, 2) | 0xff000000u, drawing::kBlack);
    QVERIFY(drawing::colourNear(canvas, frame.OriginX + 63, frame.OriginY - 40, drawing::kRed, 0));

    // "مسح" is not ticked: the next curve goes over the first.
    drawing::typeFormula(f, QStringLiteral("جتا(س)"));
    drawing::pressDraw(f);
    expected.trace(frame, "جتا(س)");
    COMPARE_SURFACES(f, expected);
    QVERIFY(f.dialogs.messages.isEmpty());

    f.find<QAction>("ExitM")->trigger();
    QCOMPARE(contentOf(f.path(QStringLiteral("colors.yyy"))), QByteArray("9\r\n0\r\n"));
}

// Indices from a settings file without a cell: the grid shows cells 15 and 0, and the
// colours in force stay yellow and blue until a cell is picked; then they come from cells.
void TestColorsWindow::colourCommandBoundsTheIndices() {
    FormFixture f;
    QFile settings(f.path(QStringLiteral("colors.yyy")));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("20\r\n-3\r\n");
    settings.close();
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    TFuncForm& form = *f.form;
    Reference expected(f);

    openGrid(f);

    QCOMPARE(grid(f)->ForegroundIndex(), 15);
    QCOMPARE(grid(f)->BackgroundIndex(), 0);
    QCOMPARE(form.frame().LineColor, QColor(255, 255, 0));
    QCOMPARE(form.frame().BackColor, QColor(0, 0, 255));
    COMPARE_SURFACES(f, expected);

    QTest::mouseClick(grid(f), Qt::RightButton, {}, cellCentre(12));
    QCOMPARE(form.frame().LineColor, QColor(255, 255, 255));
    QCOMPARE(form.frame().BackColor, QColor(0, 0, 255));
    expected.indicator(QColor(255, 255, 255), QColor(0, 0, 255));
    COMPARE_SURFACES(f, expected);
}

QTEST_MAIN(TestColorsWindow)
#include "tst_colors_window.moc"
