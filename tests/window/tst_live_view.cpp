// SPDX-License-Identifier: GPL-3.0-or-later

// The live view in the window: the aids never reach the picture that is saved or printed,
// the wheel zooms around the mouse, the legend picks, hides, recolours and removes curves,
// and Left/Right walk the trace point.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QWheelEvent>

#include "drawing_fixture.h"
#include "plotting/drawing_session.h"
#include "plotting/view_zoom.h"
#include "toolkit/color_grid.h"

using window::TFuncForm;

class TestLiveView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setUpApplicationForTests(); }
    void aidsNeverInTheSavedOrPrintedPicture();
    void wheelZoomsAroundTheMouse();
    void legendPicksHidesRecoloursAndRemoves();
    void arrowKeysWalkTheTracePoint();
};

namespace {

const char* const kAids[] = {"AxisNumbersM", "GridLinesM", "CoordinatesM", "LegendM", "TracePointM",
                             "SpecialPointsM"};

// Three curves on the area: the first clears it, the next two are added.
void drawThree(FormFixture& f) {
    const QStringList formulas{QStringLiteral("س^2"), QStringLiteral("جـا(س)"), QStringLiteral("س^3-س")};
    for (int i = 0; i < formulas.size(); ++i) {
        if (i == 1) f.find<QCheckBox>("IsClearBtn")->click();  // "مسح" off: curves add up
        drawing::typeFormula(f, formulas[i]);
        drawing::pressDraw(f);
    }
    QCOMPARE(f.form->session().curves().size(), std::size_t{3});
}

void wheel(QWidget* area, QPoint at, int notches, Qt::KeyboardModifiers keys) {
    QWheelEvent event(QPointF(at), QPointF(area->mapToGlobal(at)), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, keys, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area, &event);
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The printed page as pixels (poppler's rasteriser).
QImage pageOf(const QString& pdf) {
    const QString root = QFileInfo(pdf).completeBaseName();
    QProcess raster;
    raster.start(QStringLiteral("pdftocairo"), {QStringLiteral("-r"), QStringLiteral("40"),
                                                QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                                pdf, root});
    if (!raster.waitForFinished(120000) || raster.exitCode() != 0) return QImage();
    return QImage(root + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// Saves and prints the picture to files named after `name`.
void saveAndPrint(FormFixture& f, const QString& name) {
    f.dialogs.saveAnswers.push_back(f.path(name + QStringLiteral(".bmp")));
    f.find<QAction>("SaveAsM")->trigger();
    f.dialogs.printerAnswers.push_back(true);
    f.dialogs.setUpPrinter = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(f.path(name + QStringLiteral(".pdf")));
    };
    f.find<QAction>("PrintM")->trigger();
}

}  // namespace

// Every aid shown (numbers, grid, coordinates, legend, trace point under the mouse): the
// area on the screen shows them, the saved file and the printed page do not.
void TestLiveView::aidsNeverInTheSavedOrPrintedPicture() {
    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    drawThree(f);
    toolkit::PictureView* area = drawing::pictureView(f);
    QTest::mouseMove(area, QPoint(area->width() / 2 + 30, area->height() / 2));
    for (const char* aid : kAids) QVERIFY(f.find<QAction>(aid)->isChecked());
    const QImage withAids = area->grab().toImage();
    saveAndPrint(f, QStringLiteral("with"));

    for (const char* aid : kAids) f.find<QAction>(aid)->trigger();
    const QImage without = area->grab().toImage();
    QVERIFY(withAids != without);  // the aids were on the screen
    saveAndPrint(f, QStringLiteral("without"));
    QVERIFY2(drawing::messageTexts(f).isEmpty(), qPrintable(drawing::messageTexts(f).join(QLatin1Char('|'))));

    const QByteArray saved = contentOf(f.path(QStringLiteral("with.bmp")));
    QVERIFY(!saved.isEmpty());
    QCOMPARE(saved, contentOf(f.path(QStringLiteral("without.bmp"))));
    const QImage printed = pageOf(f.path(QStringLiteral("with.pdf")));
    QVERIFY(!printed.isNull());
    QCOMPARE(printed, pageOf(f.path(QStringLiteral("without.pdf"))));
}

// A notch of the wheel zooms in by 1.25 around the mouse; Ctrl zooms x alone and Shift y
// alone, which unticks "نظامية س=ع"; Ctrl++ zooms around the middle.
void TestLiveView::wheelZoomsAroundTheMouse() {
    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    drawing::typeFormula(f, QStringLiteral("س"));
    drawing::pressDraw(f);
    toolkit::PictureView* area = drawing::pictureView(f);
    const plotting::GraphFrame& frame = f.form->frame();
    const QPoint at(frame.OriginX + 97, frame.OriginY - 61);
    const double x = double(at.x() - frame.OriginX) / frame.UnitX;
    const double y = double(at.y() - frame.OriginY) / frame.UnitY;
    const auto under = [&] {
        return QPointF(frame.OriginX + x * frame.UnitX, frame.OriginY + y * frame.UnitY);
    };

    wheel(area, at, 1, Qt::NoModifier);
    QCOMPARE(frame.UnitX, 50);
    QCOMPARE(frame.UnitY, 50);
    QVERIFY(std::abs(under().x() - at.x()) <= 0.5 && std::abs(under().y() - at.y()) <= 0.5);

    wheel(area, at, -1, Qt::ControlModifier);
    QCOMPARE(frame.UnitX, 40);
    QCOMPARE(frame.UnitY, 50);
    QVERIFY(!f.find<QCheckBox>("NormCheck")->isChecked());
    wheel(area, at, 2, Qt::ShiftModifier);
    QCOMPARE(frame.UnitX, 40);
    QCOMPARE(frame.UnitY, 78);
    QVERIFY(std::abs(under().x() - at.x()) <= 0.5 && std::abs(under().y() - at.y()) <= 0.5);

    f.find<QAction>("ZoomInM")->trigger();
    QCOMPARE(frame.UnitX, 50);
    QCOMPARE(frame.UnitY, 98);
    f.find<QAction>("ResetAxesM")->trigger();
    QCOMPARE(frame.UnitX, 40);
    QCOMPARE(frame.OriginX, frame.AreaWidth / 2);
}

// A click on a row of the legend chooses the curve the trace point follows; its menu hides
// the curve, recolours it from the colour grid, or removes it.
void TestLiveView::legendPicksHidesRecoloursAndRemoves() {
    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    drawThree(f);
    TFuncForm& form = *f.form;
    toolkit::PictureView* area = drawing::pictureView(f);
    area->repaint();
    QCOMPARE(form.tracedCurve(), std::optional<std::size_t>(2));  // the last drawn
    const QRect first = form.legendRow(0);
    QVERIFY(!first.isEmpty());
    const int originX = form.frame().OriginX;
    QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, first.center());
    QCOMPARE(form.tracedCurve(), std::optional<std::size_t>(0));
    QCOMPARE(form.frame().OriginX, originX);  // no drag started

    const QImage threeShown = drawing::pictureCanvas(f).copy();
    f.dialogs.menuAnswers.push_back(QStringLiteral("CurveShownM"));
    QTest::mouseClick(area, Qt::RightButton, Qt::NoModifier, form.legendRow(1).center());
    QCOMPARE(f.dialogs.menuRequests, 1);
    QVERIFY(!form.session().curves()[1].visible);
    QVERIFY(drawing::pictureCanvas(f) != threeShown);

    f.dialogs.onMenu = [](QMenu& menu) {
        auto* grid = menu.findChild<toolkit::ColorGrid*>(QStringLiteral("CurveColorGrid"));
        QVERIFY(grid);
        grid->setForegroundIndex(9);
    };
    area->repaint();
    QTest::mouseClick(area, Qt::RightButton, Qt::NoModifier, form.legendRow(2).center());
    f.dialogs.onMenu = nullptr;
    QCOMPARE(form.session().curves()[2].line, toolkit::ColorGrid::cellColor(9));

    f.dialogs.menuAnswers.push_back(QStringLiteral("CurveRemoveM"));
    area->repaint();
    QTest::mouseClick(area, Qt::RightButton, Qt::NoModifier, form.legendRow(0).center());
    QCOMPARE(form.session().curves().size(), std::size_t{2});
    QVERIFY(drawing::messageTexts(f).isEmpty());
}

// With the drawing area focused, Left and Right move the trace point one column; in the edit
// line they keep moving the cursor.
void TestLiveView::arrowKeysWalkTheTracePoint() {
    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    drawing::typeFormula(f, QStringLiteral("س^2"));
    drawing::pressDraw(f);
    TFuncForm& form = *f.form;
    toolkit::PictureView* area = drawing::pictureView(f);
    QTest::mouseMove(area, QPoint(120, 50));
    area->setFocus();
    QTest::keyClick(area, Qt::Key_Right);
    QCOMPARE(form.traceColumn(), std::optional<int>(121));
    QTest::keyClick(area, Qt::Key_Left);
    QTest::keyClick(area, Qt::Key_Left);
    QCOMPARE(form.traceColumn(), std::optional<int>(119));

    QLineEdit* edit = drawing::editLine(f);
    edit->setFocus();
    edit->setCursorPosition(1);
    QTest::keyClick(edit, Qt::Key_Left);
    QVERIFY(edit->cursorPosition() != 1);
    QCOMPARE(form.traceColumn(), std::optional<int>(119));
}

QTEST_MAIN(TestLiveView)
#include "tst_live_view.moc"
